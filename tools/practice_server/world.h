#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace practice {

// The practice world: a handful of rooms in three areas, a monster in some of
// them, and the other "players" that wars and hunting are about.

enum class Direction { north, east, south, west };

std::optional<Direction> parse_direction(std::string_view word);
std::string_view direction_name(Direction direction);

struct Monster {
    std::string_view name;      // with its article: "the grey wolf"
    std::string_view presence;  // the line a room shows while it is there
    int hp;
    int damage;  // what it deals back each round
    int reward;  // credits for slaying it
};

using RoomId = int;

struct Room {
    std::string_view name;
    std::string_view area;
    std::string_view description;
    std::array<std::optional<RoomId>, 4> exits;  // by Direction
    const Monster* monster = nullptr;
};

const Room& room_at(RoomId id);
std::optional<RoomId> exit_from(RoomId id, Direction direction);

inline constexpr RoomId start_room = 0;

// Where a teleport rune takes a player: out of the town into the fighting,
// and from anywhere else home.
RoomId teleport_destination(RoomId from);

// Names the world's own people go by; a player hunts one of them, and wars
// set one of them on the player.
inline constexpr std::array<std::string_view, 4> other_players = {"Vex", "Moira", "Thorn",
                                                                  "Kestrel"};
inline constexpr std::array<std::string_view, 3> teams = {"Red", "Blue", "Green"};
inline constexpr std::array<std::string_view, 4> classes = {"Warrior", "Mage", "Rogue", "Cleric"};
inline constexpr std::array<std::string_view, 3> war_kinds = {"team", "chaos", "capture"};

}  // namespace practice
