/*
 * Measures a war as the difference between two readings of each count and words the result as one
 * line of text. Panel updates keep the latest reading; when a war begins, those readings become
 * its baselines, and a count still unknown then takes its first later reading. The turn away from
 * "Active" is reported once, and the report is then worked out from the same baselines, so it must
 * be read before another war begins and replaces them.
 */
#include "game/war_report.h"

#include <cmath>
#include <vector>

#include "game/panel_texts.h"

namespace {

// "1,200", "-35".
std::string grouped(std::int64_t number) {
    // Negated as unsigned, because the lowest 64-bit value has no positive signed counterpart.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string digits;
    // Digits come out lowest first: 1200 gives "200", then a comma before the fourth digit, so
    // "1,200". The test on place lets zero still print "0".
    for (int place = 0; place == 0 || magnitude > 0; ++place, magnitude /= 10) {
        if (place > 0 && place % 3 == 0) {
            digits.insert(digits.begin(), ',');
        }
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    }
    return number < 0 ? "-" + digits : digits;
}

// "3 kills", "1 death", "+1,200 credits".
std::string number_of(std::int64_t number, std::string_view one, std::string_view many,
                      bool signed_) {
    const bool single = number == 1 || number == -1;
    // Appended piece by piece: GCC 12 at -O3 takes `"+" + std::string` for
    // an overlapping copy (a false -Wrestrict).
    std::string text = signed_ && number > 0 ? "+" : "";
    text += grouped(number);
    text += ' ';
    text += single ? one : many;
    return text;
}

}  // namespace

std::string war_report_text(const WarReport& report) {
    std::string text = "War over";
    if (report.seconds) {
        text += " after " + minutes_and_seconds(*report.seconds);
    }
    std::vector<std::string> parts;
    if (report.kills) {
        parts.push_back(number_of(*report.kills, "kill", "kills", false));
    }
    if (report.deaths) {
        parts.push_back(number_of(*report.deaths, "death", "deaths", false));
    }
    if (report.credits) {
        parts.push_back(number_of(*report.credits, "credit", "credits", true));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += i == 0 ? ": " : ", ";
        text += parts[i];
    }
    return text;
}

void WarTally::learned(PanelLabel label, const PlayerState& state) {
    const auto learn = [this](Counted which, std::int64_t value) {
        Count& count = counts_[which];
        count.known = value;
        // With kills unknown at the start, readings of 40 and then 43 report 3, not 43.
        if (at_war_ && !count.at_start) {
            count.at_start = value;
        }
    };
    if (label == PanelLabel::kills) {
        learn(kills, state.kills);
    } else if (label == PanelLabel::deaths) {
        learn(deaths, state.deaths);
    } else if (label == PanelLabel::credits) {
        learn(credits, state.credits);
    }
}

void WarTally::started_at(double now) {
    if (!at_war_) {
        begin();
    }
    // Set after begin(), which clears it. A second start line during a war moves only the clock;
    // the baselines stay.
    start_ = now;
}

bool WarTally::status_is(std::string_view status) {
    if (status == "Active") {
        if (!at_war_) {
            begin();
        }
        return false;
    }
    // Clearing the flag makes a repeated "Peace" return false, so one war is not reported twice.
    const bool ended = at_war_;
    at_war_ = false;
    return ended;
}

WarReport WarTally::ended_war(double now) const {
    WarReport report{std::nullopt, change(kills), change(deaths), change(credits)};
    if (start_) {
        // A clock set back before the start: the war lasted no time.
        report.seconds = std::fmax(0.0, now - *start_);
    }
    return report;
}

void WarTally::begin() {
    at_war_ = true;
    start_.reset();
    for (Count& count : counts_) {
        count.at_start = count.known;
    }
}

// A value the server sends may be anything: a change too large to hold is
// no change the panel knows.
std::optional<std::int64_t> WarTally::change(Counted which) const {
    const Count& count = counts_[which];
    std::int64_t difference = 0;
    // The builtin returns true on overflow, which leaves the count out of the report, as an
    // unknown reading does.
    if (!count.known || !count.at_start ||
        __builtin_sub_overflow(*count.known, *count.at_start, &difference)) {
        return std::nullopt;
    }
    return difference;
}
