#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Counts of the four combat items and the heal amount or charges of each.
struct Inventory {
    std::int64_t heals = 0;
    std::int64_t heal_amount = 0;
    std::int64_t wands = 0;
    std::int64_t wand_charges = 0;
    std::int64_t teleports = 0;
    std::int64_t teleport_charges = 0;
    std::int64_t poison_globs = 0;
    std::int64_t poison_charges = 0;
};

// What the client knows of the player's character. Created once with the
// client and never reset: a reconnect keeps the last values on the panel.
struct PlayerState {
    std::int64_t hp = 0;
    std::int64_t max_hp = 1;
    std::int64_t sp = 0;
    std::int64_t max_sp = 1;
    std::int64_t credits = 0;
    std::int64_t level = 1;
    std::string class_ = "--";  // the game's "class"; the word is taken in C++
    std::string team = "--";
    std::string war_status = "Peace";
    std::optional<double> war_start_time;  // wall-clock seconds
    std::int64_t kills = 0;
    std::int64_t deaths = 0;
    std::string area = "Unknown";
    std::string room = "Unknown";
    std::vector<std::string> hunting;
    std::vector<std::string> hunted_by;
    Inventory inventory;
    bool autoheal = false;
    bool brief = false;
    bool combat_brief = false;
};

// The war clock runs only for an active war whose start the client saw.
inline bool war_clock_running(const PlayerState& state) {
    return state.war_status == "Active" && state.war_start_time.has_value();
}
