/*
 * Holds at most one waiting alert per topic: heard() fills or replaces it, and due() hands it over
 * once the topic's spacing has passed. The caller supplies the time, and next_due() tells it when
 * due() will next have something to give.
 */
#include "app/away_alerts.h"

#include <algorithm>

namespace {

// A completion answers a key the player just pressed in the window.
bool worth_an_alert(const Said& said) {
    if (said.topic == AnnouncementTopic::completion) {
        return false;
    }
    return said.topic != AnnouncementTopic::connection || said.text == disconnected_text;
}

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

}  // namespace

bool AwayAlerts::heard(const Said& said, bool window_active) {
    if (window_active || !worth_an_alert(said)) {
        return false;
    }
    kinds_.at(static_cast<std::size_t>(said.topic)).waiting =
        notification_text(said.text, longest_summary);
    return true;
}

AwayAlerts::Clock::time_point AwayAlerts::free_at(const Kind& kind) const {
    // With a spacing of 5 s, a kind sent at 10 s is free at 15 s; one never sent is free at once.
    return kind.last_sent ? *kind.last_sent + spacing_ : Clock::time_point::min();
}

std::vector<AwayAlert> AwayAlerts::due(Clock::time_point now) {
    std::vector<AwayAlert> alerts;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        Kind& kind = kinds_[i];
        if (kind.waiting && free_at(kind) <= now) {
            alerts.push_back({static_cast<AnnouncementTopic>(i), std::move(*kind.waiting)});
            kind.waiting.reset();
            kind.last_sent = now;
        }
    }
    return alerts;
}

std::optional<AwayAlerts::Clock::time_point> AwayAlerts::next_due() const {
    std::optional<Clock::time_point> next;
    for (const Kind& kind : kinds_) {
        if (kind.waiting) {
            next = std::min(next.value_or(Clock::time_point::max()), free_at(kind));
        }
    }
    return next;
}

void AwayAlerts::window_activated() {
    for (Kind& kind : kinds_) {
        // The time of the last alert stays, so leaving the window again does not shorten the
        // spacing.
        kind.waiting.reset();
    }
}

std::string notification_text(std::string_view text, std::size_t longest) {
    const bool cut = text.size() > longest;
    if (cut) {
        std::size_t end = longest;
        // Looks at the first byte dropped: if a three-byte character fills bytes 199 to 201 and
        // the limit is 200, the end moves back to 199 and the whole character goes.
        while (end > 0 && is_continuation_byte(text[end])) {
            --end;
        }
        text = text.substr(0, end);
    }
    std::string shown;
    shown.reserve(text.size() + 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Unsigned, because bytes of 0x80 and above could otherwise be negative and turn into
        // spaces.
        shown += byte < 0x20U || byte == 0x7FU ? ' ' : c;
    }
    if (cut) {
        shown += "\xE2\x80\xA6";
    }
    return shown;
}
