/*
 * Holds the fixed map and answers questions about it: what a typed direction means, which room an
 * id names, where an exit or a teleport leads. A room's id is its position in the rooms table, and
 * the exits, start_room and the_pit all refer to rooms that way, so inserting or reordering
 * entries means renumbering them. Rooms point at the monster constants, which are shared and never
 * change; a fight has to track hit points elsewhere.
 */
#include "practice_server/world.h"

#include <cstddef>

namespace practice {

namespace {

constexpr Monster training_dummy{"the training dummy", "A training dummy stands here, waiting.", 30,
                                 2, 5};
constexpr Monster grey_wolf{"the grey wolf", "A grey wolf circles you, growling.", 40, 6, 15};
constexpr Monster cave_troll{"the cave troll", "A cave troll blocks the path.", 80, 12, 40};

constexpr std::nullopt_t none = std::nullopt;

// Exits are listed north, east, south, west.
const std::array<Room, 7> rooms = {{
    {"Town Square",
     "Citadel",
     "Cobbled streets meet around a dry fountain. Banners of three teams hang from the walls.",
     {{1, 2, 3, 5}}},
    {"Armory", "Citadel", "Racks of dented weapons line the walls.", {{none, none, 0, none}}},
    {"Healer's Hall", "Citadel", "Rows of cots and the smell of herbs.", {{none, none, none, 0}}},
    {"Arena Gate", "Arena", "A wide gate opens onto the sand of the arena.", {{0, none, 4, none}}},
    {"The Pit",
     "Arena",
     "Sand, blood and the roar of an empty crowd.",
     {{3, none, none, none}},
     &training_dummy},
    {"Forest Edge",
     "Darkwood",
     "The town's noise fades under the first trees.",
     {{none, 0, none, 6}},
     &grey_wolf},
    {"Deep Woods",
     "Darkwood",
     "Roots and shadows; something large breathes nearby.",
     {{none, 5, none, none}},
     &cave_troll},
}};

// Must keep the order of the Direction enumerators, since both lookups below convert between index
// and enumerator by a plain cast.
constexpr std::array<std::string_view, 4> direction_names = {"north", "east", "south", "west"};

}  // namespace

std::optional<Direction> parse_direction(std::string_view word) {
    for (std::size_t i = 0; i < direction_names.size(); ++i) {
        const std::string_view name = direction_names[i];
        // Accepts the full name or its first letter, which differs for all four. Case matters, and
        // an empty word matches nothing.
        if (word == name || word == name.substr(0, 1)) {
            return static_cast<Direction>(i);
        }
    }
    return std::nullopt;
}

std::string_view direction_name(Direction direction) {
    return direction_names[static_cast<std::size_t>(direction)];
}

const Room& room_at(RoomId id) {
    // at() throws std::out_of_range for an unknown id; a negative one becomes a huge index and is
    // caught too.
    return rooms.at(static_cast<std::size_t>(id));
}

std::optional<RoomId> exit_from(RoomId id, Direction direction) {
    return room_at(id).exits[static_cast<std::size_t>(direction)];
}

// From the Armory, in the Citadel, this gives room 4; from room 4 itself, in the Arena, it gives
// room 0.
RoomId teleport_destination(RoomId from) {
    constexpr RoomId the_pit = 4;
    return room_at(from).area == "Citadel" ? the_pit : start_room;
}

}  // namespace practice
