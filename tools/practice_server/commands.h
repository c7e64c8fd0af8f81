#pragma once

#include <string_view>

#include "practice_server/command_result.h"
#include "practice_server/player.h"

namespace practice {

// Runs one command that a logged-in player typed. Anything at all may arrive
// here; what the game does not know gets a short hint.
CommandResult run_command(Player& player, std::string_view command);

}  // namespace practice
