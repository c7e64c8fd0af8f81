#pragma once

#include "practice_server/output.h"
#include "practice_server/player.h"

namespace practice {

// "You are in: {room}" and, unless `full` is false, what the room looks like,
// its exits and the monster in it.
void describe_room(const Player& player, bool full, Output& out);

}  // namespace practice
