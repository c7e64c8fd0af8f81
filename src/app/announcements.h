#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/panel_texts.h"

// What a player who cannot see the window must hear of it: the connection,
// the war, who hunts the player, and HP or SP crossing a quarter of the
// maximum. Changes are gathered while the client handles a poll pass and said
// together at its end, once: a screen reader given a message for every
// prompt of a fight would talk over itself, and a state that flips and flips
// back within a pass has nothing to say. A completion is the typed word that
// Escape put back in the command line after Tab completed it.
enum class AnnouncementTopic { connection, war, hunted_by, hp, sp, completion, count_ };

// A topic's state, and the words that tell the player of it.
struct Announcement {
    std::string state;
    std::string text;

    bool operator==(const Announcement&) const = default;
};

// One topic's sentence, as taken.
struct Said {
    AnnouncementTopic topic;
    std::string text;

    bool operator==(const Said&) const = default;
};

// The connection's events.
inline constexpr std::string_view connected_text = "Connected";
inline constexpr std::string_view disconnected_text = "Disconnected";

class Announcements {
  public:
    // What the player is taken to know of a topic before anything is said.
    void start(AnnouncementTopic topic, std::string state);
    // The topic is now as `announcement` says. It is said at the next take()
    // unless by then the topic is back in the state last said.
    void note(AnnouncementTopic topic, Announcement announcement);
    // Something that happened, said at the next take() whatever the state;
    // a later note of the topic before then takes its place.
    void note_event(AnnouncementTopic topic, std::string text);
    // The topic is now as `announcement` says, and that is news (a war's
    // report at its end): said at the next take() even when the state is
    // back to the one last said. A later note of the same state keeps it.
    void note_news(AnnouncementTopic topic, Announcement announcement);
    // What to say now, one sentence per topic in the order of the topics
    // ("Disconnected. War ended"); empty when nothing changed. Starts afresh.
    std::string take();
    // The same, one sentence per topic: what a desktop notification tells.
    std::vector<Said> take_each();

  private:
    // An event leaves the state as it was; news and notes change it.
    enum class Kind { note, event, news };
    struct Topic {
        std::optional<std::string> said_state;
        std::optional<Announcement> noted;
        Kind kind = Kind::note;
    };
    static constexpr auto topic_count = static_cast<std::size_t>(AnnouncementTopic::count_);

    Topic& topic(AnnouncementTopic which);

    std::array<Topic, topic_count> topics_;
};

// The sentences joined as take() says them.
std::string joined(const std::vector<Said>& said);

// "War started" when the status becomes "Active", "War ended" when it leaves it.
Announcement war_announcement(std::string_view war_status);

// A bar's states: below a quarter of the maximum as the bar shows it, or not.
inline constexpr std::string_view bar_low = "low";
inline constexpr std::string_view bar_not_low = "not low";

// "HP below a quarter: 12/50" once the bar shows less than a quarter, "HP
// above a quarter: 13/50" once it no longer does.
Announcement bar_announcement(std::string_view caption, const BarReading& reading);
