#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/panel_labels.h"

// A new text for one panel label.
struct PanelEdit {
    PanelLabel label;
    std::string text;

    bool operator==(const PanelEdit&) const = default;
};

// What an HP or SP bar and its "{value}/{maximum}" text show.
struct BarReading {
    double percent;
    std::string text;

    bool operator==(const BarReading&) const = default;
};

// After a packet a maximum of 0 or less counts as 1, on the bar and in the text.
BarReading packet_bar_reading(std::int64_t value, std::int64_t maximum);

// After a prompt the text shows the maximum as received; a maximum of 0 or
// less leaves the bar empty.
BarReading prompt_bar_reading(std::int64_t value, std::int64_t maximum);

// "Heals: 3", or "Heals: 3 [50]" when the amount or charges are above 0.
std::string item_text(std::string_view item, std::int64_t count, std::int64_t amount);

// "m:ss" for the whole seconds elapsed; minutes are not wrapped into hours.
// A clock set back before the start shows 0:00.
std::string minutes_and_seconds(double elapsed_seconds);

// "Duration: m:ss", the war clock.
std::string war_duration_text(double elapsed_seconds);

// How long the war clock waits before its next tick: until the next whole
// second since the start, so each tick lands just after the second it is to
// show and the clock keeps its start's phase however long the war runs (a
// fixed period would add each tick's lateness to the next). Never 0, at most
// a second.
std::chrono::milliseconds war_tick_delay(double elapsed_seconds);

// "{caption}Bob, Eve", or "{caption}Nobody" for an empty list.
std::string names_text(std::string_view caption, const std::vector<std::string>& names);

// "{caption}ON" or "{caption}OFF".
std::string setting_text(std::string_view caption, bool on);
