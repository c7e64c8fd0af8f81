#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "app/announcements.h"

class GameSpeech;

// Says to screen readers what a player who cannot see the window must hear
// of it (Announcements), as alerts of the game speech: said at once, ahead
// of the game's waiting lines, never summed up in a flood. Each utterance
// goes on a notification of its own (GameSpeech's ring), so an announcement
// of the next poll pass never renames one that a screen reader has yet to
// read.
class Announcer : public QObject {
  public:
    // A child of the speech it says everything through, so never without it.
    explicit Announcer(GameSpeech& speech);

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

    // The last thing announced.
    const std::string& said() const { return said_; }

    // Told each sentence as it is announced, for the desktop's alerts:
    // whether or not a screen reader listens.
    std::function<void(const Said& said)> on_said;

  private:
    void say_noted();

    GameSpeech& speech_;
    Announcements noted_;
    int open_batches_ = 0;
    std::string said_;
};
