#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "app/speech_queue.h"

class QAccessibleEvent;

// One thing said: an invisible notification whose name is what it says.
class SpokenNotice : public QWidget {
    Q_OBJECT

  public:
    explicit SpokenNotice(QWidget* parent);
    const QString& said() const { return said_; }
    void set_said(QString said) { said_ = std::move(said); }

  private:
    QString said_;
};

// Says the game to screen readers while the focus stays in the command line:
// the way for every part of the client to speak (say()), paced and summed up
// by a SpeechQueue.
//
// Qt 6.4's AT-SPI bridge has one form that a screen reader speaks unasked,
// wherever the focus is: an object of the notification role that becomes
// showing, whose name is read out (Orca's onShowingChanged). Text inserted
// into the console is presented only while the console has the focus, and
// QAccessible::Alert sends nothing. For a stream of lines that form needs
// two things more than the Announcer's single notification has:
// - a ring of notifications, each utterance on the next: a screen reader
//   reads the name when it comes to the event, which may be after further
//   utterances, and a single renamed object would then be read with a newer
//   name twice and the older one lost;
// - a parent of the status-bar role: Orca says a notification's role
//   ("notification ...") before every name, except for one in a status bar.
// The console keeps its own text interface and events, for review with the
// screen reader's own keys.
//
// While no screen reader listens, say() returns at once and nothing is kept.
class GameSpeech : public QWidget {
    Q_OBJECT

  public:
    // Notifications in the ring: a screen reader would have to be this many
    // utterances behind to read one with the name of a later one.
    static constexpr std::size_t ring_size = 16;

    explicit GameSpeech(QWidget* parent = nullptr);

    // Whether a screen reader (or a test) listens: when not, say() does
    // nothing, and callers may skip making the text.
    bool listening() const;

    // Says the text, as soon as its urgency allows (SpeechQueue); UTF-8.
    void say(std::string_view text, Urgency urgency);
    // A line as the console shows it, colour codes and all.
    void say_line(std::string_view shown);

    // The last utterance given to screen readers.
    const QString& said() const { return said_; }
    const std::vector<SpokenNotice*>& ring() const { return ring_; }

    // Where screen readers get their events; tests put their own function
    // here. By default events go to Qt's accessibility while it is active.
    std::function<void(QAccessibleEvent& event)> accessibility_events;
    // The clock of the pacing; tests put their own here.
    std::function<SpeechQueue::Clock::time_point()> clock = [] {
        return SpeechQueue::Clock::now();
    };

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void speak_due();
    void schedule();
    void speak(const std::string& text);
    void send(QAccessibleEvent& event);

    SpeechQueue queue_;
    QTimer timer_;
    std::vector<SpokenNotice*> ring_;
    std::size_t next_ = 0;
    QString said_;
    bool watching_keys_ = false;
};
