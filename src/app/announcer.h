#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "app/announcements.h"

class QAccessibleEvent;

// Says the client's announcements to screen readers. It is an invisible
// notification in the window's accessibility tree, whose name is the last
// thing said; each announcement renames it and shows it again.
//
// That is the one form Qt 6.4 offers that an AT-SPI screen reader speaks
// unasked: its bridge sends nothing on the bus for QAccessible::Alert, and
// screen readers ignore name, value and text changes of anything but the
// focus; but a notification that becomes showing is read out wherever the
// focus is. The announcement has no text interface: text changes of an
// object make some screen readers move their focus onto it.
class Announcer : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* parent = nullptr);

    // As Announcements has them; noted changes are said at once, or when
    // the open batch closes.
    void start(AnnouncementTopic topic, std::string state);
    void note(AnnouncementTopic topic, Announcement announcement);
    void note_event(AnnouncementTopic topic, std::string text);
    void note_news(AnnouncementTopic topic, Announcement announcement);

    // Changes noted while a batch is open are said together when it closes:
    // one announcement per poll pass at most.
    class Batch {
      public:
        explicit Batch(Announcer& announcer);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Announcer& announcer_;
    };

    // The last thing said.
    const QString& said() const { return said_; }

    // Told each sentence as it is said, for the desktop's alerts.
    std::function<void(const Said& said)> on_said;

    // Where screen readers get their events; tests put their own function
    // here. By default events go to Qt's accessibility while it is active.
    std::function<void(QAccessibleEvent& event)> accessibility_events;

  private:
    void say_noted();
    void send(QAccessibleEvent& event);

    Announcements noted_;
    int open_batches_ = 0;
    QString said_;
};
