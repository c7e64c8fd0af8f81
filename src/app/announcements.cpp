/*
 * Each topic has one slot, holding the newest change noted and the state last said. The note
 * functions overwrite the slot, and take_each() compares it with the said state, hands over what
 * is worth saying and empties it. Both must go through the same object, since the said state
 * carries over from one take to the next.
 */
#include "app/announcements.h"

#include <utility>

Announcements::Topic& Announcements::topic(AnnouncementTopic which) {
    return topics_.at(static_cast<std::size_t>(which));
}

void Announcements::start(AnnouncementTopic which, std::string state) {
    topic(which).said_state = std::move(state);
}

void Announcements::note(AnnouncementTopic which, Announcement announcement) {
    Topic& noted = topic(which);
    // Becoming a plain note would subject the news to the state comparison in take_each(), which
    // could drop it.
    if (noted.kind == Kind::news && noted.noted && noted.noted->state == announcement.state) {
        return;
    }
    noted.noted = std::move(announcement);
    noted.kind = Kind::note;
}

void Announcements::note_event(AnnouncementTopic which, std::string text) {
    Topic& noted = topic(which);
    noted.noted = Announcement{{}, std::move(text)};
    noted.kind = Kind::event;
}

void Announcements::note_news(AnnouncementTopic which, Announcement announcement) {
    Topic& noted = topic(which);
    noted.noted = std::move(announcement);
    noted.kind = Kind::news;
}

std::string Announcements::take() {
    return joined(take_each());
}

std::vector<Said> Announcements::take_each() {
    std::vector<Said> said;
    for (std::size_t i = 0; i < topics_.size(); ++i) {
        Topic& topic = topics_[i];
        if (!topic.noted) {
            continue;
        }
        // With "low" last said, "not low" and then "low" again leaves nothing to say. A topic
        // never given a state differs from every state, so its first note is said.
        if (topic.kind != Kind::note || topic.noted->state != topic.said_state) {
            said.push_back({static_cast<AnnouncementTopic>(i), topic.noted->text});
            if (topic.kind != Kind::event) {
                topic.said_state = std::move(topic.noted->state);
            }
        }
        topic.noted.reset();
        topic.kind = Kind::note;
    }
    return said;
}

std::string joined(const std::vector<Said>& said) {
    std::string text;
    for (const Said& one : said) {
        text += text.empty() ? "" : ". ";
        text += one.text;
    }
    return text;
}

Announcement war_announcement(std::string_view war_status) {
    if (war_status == "Active") {
        return {"active", "War started"};
    }
    return {"not active", "War ended"};
}

Announcement bar_announcement(std::string_view caption, const BarReading& reading) {
    // 24.9 percent is low, exactly 25 is not.
    const bool low = reading.percent < 25.0;
    return {
        std::string(low ? bar_low : bar_not_low),
        std::string(caption) + (low ? " below a quarter: " : " above a quarter: ") + reading.text};
}
