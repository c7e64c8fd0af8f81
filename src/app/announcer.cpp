/*
 * Changes collect in an Announcements object and are spoken as soon as no batch is open. Each note
 * function checks the count of open batches after noting, and the end of a batch makes the same
 * check, so batches may nest and only the last to close speaks.
 */
#include "app/announcer.h"

#include <utility>
#include <vector>

#include "app/game_speech.h"

Announcer::Announcer(GameSpeech& speech) : QObject(&speech), speech_(speech) {}

void Announcer::start(AnnouncementTopic topic, std::string state) {
    noted_.start(topic, std::move(state));
}

void Announcer::note(AnnouncementTopic topic, Announcement announcement) {
    noted_.note(topic, std::move(announcement));
    if (open_batches_ == 0) {
        say_noted();
    }
}

void Announcer::note_event(AnnouncementTopic topic, std::string text) {
    noted_.note_event(topic, std::move(text));
    if (open_batches_ == 0) {
        say_noted();
    }
}

void Announcer::note_news(AnnouncementTopic topic, Announcement announcement) {
    noted_.note_news(topic, std::move(announcement));
    if (open_batches_ == 0) {
        say_noted();
    }
}

Announcer::Batch::Batch(Announcer& announcer) : announcer_(announcer) {
    ++announcer_.open_batches_;
}

Announcer::Batch::~Batch() {
    if (--announcer_.open_batches_ == 0) {
        announcer_.say_noted();
    }
}

void Announcer::say_noted() {
    // Taking empties the topics before anything is said, so a note made from within on_said cannot
    // repeat these sentences.
    const std::vector<Said> said = noted_.take_each();
    if (said.empty()) {
        return;
    }
    said_ = joined(said);
    speech_.say(said_, Urgency::alert);
    if (on_said) {
        for (const Said& one : said) {
            on_said(one);
        }
    }
}
