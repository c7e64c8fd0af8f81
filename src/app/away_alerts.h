#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/announcements.h"

// A desktop notification for a player away from the window: one kind per
// announcement topic, the newest replacing the one shown before.
struct AwayAlert {
    AnnouncementTopic topic;
    // Plain text, never markup.
    std::string summary;

    bool operator==(const AwayAlert&) const = default;
};

// Decides which of the window's announcements reach a player who is not
// looking at it, and when. Only while the window is not the active one; of
// the connection only its end; never a completion. At most one alert of a kind per spacing: a
// newer one of the same kind waits until the spacing has passed, and takes
// the place of one already waiting, so what the player reads at last is the
// newest state, never a stale one. Time is passed in.
class AwayAlerts {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds default_spacing{5};
    // Longer summaries are cut: a server's value may be a megabyte.
    static constexpr std::size_t longest_summary = 200;

    explicit AwayAlerts(Clock::duration spacing = default_spacing) : spacing_(spacing) {}

    // What the window announced. True when the window should ask for the
    // player's attention.
    bool heard(const Said& said, bool window_active);
    // The alerts to send now, in the order of the topics.
    std::vector<AwayAlert> due(Clock::time_point now);
    // When the next waiting alert is due.
    std::optional<Clock::time_point> next_due() const;
    // The player is back: what waits is no longer news.
    void window_activated();

  private:
    struct Kind {
        std::optional<std::string> waiting;
        std::optional<Clock::time_point> last_sent;
    };
    static constexpr auto kind_count = static_cast<std::size_t>(AnnouncementTopic::count_);

    Clock::time_point free_at(const Kind& kind) const;

    Clock::duration spacing_;
    std::array<Kind, kind_count> kinds_;
};

// The text as a notification shows it: control characters as spaces, cut
// at a character's boundary after `longest` bytes with an ellipsis.
std::string notification_text(std::string_view text, std::size_t longest);
