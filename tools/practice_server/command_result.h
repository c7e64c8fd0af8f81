#pragma once

#include "practice_server/output.h"
#include "practice_server/status_packets.h"

namespace practice {

// What one command did: the text for the player, the status groups it
// changed, and whether the player is leaving.
struct CommandResult {
    Output out;
    StatusGroups changed = 0;
    bool quit = false;
};

}  // namespace practice
