/*
 * Stores one character value in PlayerState and makes the panel edit that shows it. Each value
 * comes as text and as a number: store keeps the text for class and team and the number for the
 * others, while the edit is built from the text.
 */
#include "game/character_stats.h"

#include <array>
#include <string>

namespace {

struct StatLabel {
    PanelLabel label;
    std::string_view caption;
};

// In the order of Stat.
constexpr std::array<StatLabel, 6> stat_labels = {{
    {PanelLabel::class_, "Class: "},
    {PanelLabel::team, "Team: "},
    {PanelLabel::level, "Level: "},
    {PanelLabel::credits, "Credits: "},
    {PanelLabel::kills, "Kills: "},
    {PanelLabel::deaths, "Deaths: "},
}};

void store(PlayerState& state, Stat stat, std::string_view text, std::int64_t number) {
    switch (stat) {
        case Stat::class_:
            state.class_ = text;
            break;
        case Stat::team:
            state.team = text;
            break;
        case Stat::level:
            state.level = number;
            break;
        case Stat::credits:
            state.credits = number;
            break;
        case Stat::kills:
            state.kills = number;
            break;
        case Stat::deaths:
            state.deaths = number;
            break;
    }
}

}  // namespace

PanelEdit apply_stat(PlayerState& state, Stat stat, std::string_view text, std::int64_t number) {
    store(state, stat, text, number);
    // The enum's value is the index, so a reordered Stat needs the table reordered too. Credits
    // with text "1,234" and number 1234 store 1234 and show "Credits: 1,234".
    const StatLabel& shown = stat_labels.at(static_cast<size_t>(stat));
    return {shown.label, std::string(shown.caption) + std::string(text)};
}
