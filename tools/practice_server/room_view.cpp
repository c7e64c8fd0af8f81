/*
 * Writes a room's title line and, in full, its description, exits and monster, reading the room
 * from the player's position.
 */
#include "practice_server/room_view.h"

#include <cstddef>
#include <string>

namespace practice {

void describe_room(const Player& player, bool full, Output& out) {
    const Room& room = room_at(player.room);
    out.line(ansi::paint(ansi::cyan, "You are in: ") + ansi::paint(ansi::bold_yellow, room.name));
    if (!full) {
        return;
    }
    out.line(ansi::white, room.description);
    std::string exits = "Exits:";
    for (std::size_t i = 0; i < room.exits.size(); ++i) {
        // The index of an exit is its Direction value, so the array must keep that enum's order.
        if (room.exits[i]) {
            exits.append(" ").append(direction_name(static_cast<Direction>(i)));
        }
    }
    out.line(ansi::green, exits);
    if (room.monster != nullptr) {
        out.line(ansi::red, room.monster->presence);
    }
}

}  // namespace practice
