#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/character_stats.h"

// What the text recognisers find in a line or prompt. Numbers are already
// known to fit in 64 bits; a recogniser whose number does not fit finds nothing.

// "HP: 37/50  SP: 12/40".
struct HpSp {
    std::int64_t hp;
    std::int64_t max_hp;
    std::int64_t sp;
    std::int64_t max_sp;

    bool operator==(const HpSp&) const = default;
};

// A score line's stat, as the text wrote it and, when numeric, as a number.
struct StatFound {
    Stat stat;
    std::string text;
    std::int64_t number = 0;

    bool operator==(const StatFound&) const = default;
};

struct WarStarted {
    bool operator==(const WarStarted&) const = default;
};

struct WarEnded {
    bool operator==(const WarEnded&) const = default;
};

struct RoomFound {
    std::string room;

    bool operator==(const RoomFound&) const = default;
};

// Both sides of a hunt line; "none" in any letter case is an empty list.
struct HuntFound {
    std::vector<std::string> hunting;
    std::vector<std::string> hunted_by;

    bool operator==(const HuntFound&) const = default;
};

using Finding = std::variant<HpSp, StatFound, WarStarted, WarEnded, RoomFound, HuntFound>;
