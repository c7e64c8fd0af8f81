#pragma once

#include "practice_server/command_result.h"
#include "practice_server/player.h"

namespace practice {

// Fighting the room's monster and the four combat items. Every blow that
// leaves the monster standing is answered with one of its own.

inline constexpr int fight_sp_cost = 5;
inline constexpr int wand_damage = 25;
inline constexpr int poison_damage = 15;
inline constexpr int rest_amount = 15;

CommandResult fight(Player& player);
CommandResult zap_wand(Player& player);
CommandResult throw_poison(Player& player);
CommandResult drink_heal(Player& player);
CommandResult read_teleport(Player& player);
CommandResult rest(Player& player);

// What a plain blow deals at the player's level.
int fight_damage(const Player& player);

}  // namespace practice
