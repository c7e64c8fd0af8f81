/*
 * Turns numbers, flags and name lists into the strings, bar percentages and tick delays that the
 * panel shows. Each function works from its arguments alone and keeps no state, so calls may come
 * in any order. The two bar readings share the same helpers and differ only in how they treat a
 * maximum of 0 or less.
 */
#include "game/panel_texts.h"

#include <algorithm>
#include <cmath>

namespace {

// The casts come before the division because integer division would turn 37/50 into 0 instead of
// 74 percent. The caller must rule out a maximum of 0, and nothing caps the result: 60 of 50 gives
// 120.
double percent_of(std::int64_t value, std::int64_t maximum) {
    return static_cast<double>(value) / static_cast<double>(maximum) * 100.0;
}

std::string fraction_text(std::int64_t value, std::int64_t maximum) {
    return std::to_string(value) + "/" + std::to_string(maximum);
}

}  // namespace

BarReading packet_bar_reading(std::int64_t value, std::int64_t maximum) {
    // The replacement feeds both the bar and the text, so 5 with a maximum of 0 reads as 500
    // percent and "5/1".
    const std::int64_t shown_maximum = maximum > 0 ? maximum : 1;
    return {percent_of(value, shown_maximum), fraction_text(value, shown_maximum)};
}

BarReading prompt_bar_reading(std::int64_t value, std::int64_t maximum) {
    // Testing the maximum first avoids a division by zero; 5 with a maximum of 0 gives an empty
    // bar and "5/0".
    return {maximum > 0 ? percent_of(value, maximum) : 0.0, fraction_text(value, maximum)};
}

std::string item_text(std::string_view item, std::int64_t count, std::int64_t amount) {
    std::string text = std::string(item) + ": " + std::to_string(count);
    if (amount > 0) {
        text += " [" + std::to_string(amount) + "]";
    }
    return text;
}

std::string minutes_and_seconds(double elapsed_seconds) {
    // Beyond about 30 million years the seconds no longer fit; the clock
    // shows that ceiling rather than overflow.
    constexpr double longest = 1e15;
    const double seconds = std::isnan(elapsed_seconds) ? 0.0 : std::floor(elapsed_seconds);
    // The bounds apply before the cast, since converting a double that does not fit in 64 bits is
    // undefined behaviour.
    const auto whole = static_cast<std::int64_t>(seconds < 0.0 ? 0.0 : std::fmin(seconds, longest));
    const std::int64_t ss = whole % 60;
    // 65.9 seconds become 65 whole ones, shown as "1:05"; the extra zero keeps the seconds two
    // digits wide.
    return std::to_string(whole / 60) + (ss < 10 ? ":0" : ":") + std::to_string(ss);
}

std::string war_duration_text(double elapsed_seconds) {
    return "Duration: " + minutes_and_seconds(elapsed_seconds);
}

std::chrono::milliseconds war_tick_delay(double elapsed_seconds) {
    constexpr std::chrono::milliseconds second{1000};
    // At 12.25 seconds elapsed this is 0.75, a delay of 750 ms.
    const double to_next_second = std::floor(elapsed_seconds) + 1.0 - elapsed_seconds;
    // Past 2^53 seconds a second no longer shows in a double.
    if (!(to_next_second > 0.0)) {
        return second;
    }
    // Rounded up: a tick must not come before the second it is to show.
    const auto delay = static_cast<std::int64_t>(std::ceil(to_next_second * 1000.0));
    return std::chrono::milliseconds(std::clamp<std::int64_t>(delay, 1, second.count()));
}

std::string names_text(std::string_view caption, const std::vector<std::string>& names) {
    std::string text(caption);
    if (names.empty()) {
        return text + "Nobody";
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += names[i];
    }
    return text;
}

std::string setting_text(std::string_view caption, bool on) {
    return std::string(caption) + (on ? "ON" : "OFF");
}
