#pragma once

#include <string>
#include <string_view>

#include "practice_server/player.h"

namespace practice {

// The player's status goes out in groups of related keys; a command sends
// the groups it changed.
using StatusGroups = unsigned;

namespace status_group {
inline constexpr StatusGroups vitals = 1U << 0U;     // HP, MAXHP, SP, MAXSP
inline constexpr StatusGroups character = 1U << 1U;  // CLASS, TEAM, LEVEL, CREDITS, KILLS, DEATHS
inline constexpr StatusGroups location = 1U << 2U;   // AREA, ROOM
inline constexpr StatusGroups war = 1U << 3U;        // WARSTATUS, WARDURATION
inline constexpr StatusGroups hunt = 1U << 4U;       // HUNTING, HUNTEDBY
inline constexpr StatusGroups items = 1U << 5U;      // the four items with their charges
inline constexpr StatusGroups settings = 1U << 6U;   // AUTOHEAL, BRIEF, COMBATBRIEF
inline constexpr StatusGroups all = (1U << 7U) - 1U;
}  // namespace status_group

// The war as the packets report it; an empty duration is left out.
struct WarReport {
    std::string_view status;
    std::string duration;
};

// One packet line for each group asked for, in the order listed above.
std::string status_packets(const Player& player, const WarReport& war, StatusGroups groups);

}  // namespace practice
