#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/panel_texts.h"
#include "game/player_state.h"

// One "KEY:value" field of a MIP packet body. The key ends at the first ":";
// the value is the rest, further colons included, untrimmed.
struct MipField {
    std::string_view key;
    std::string_view value;

    bool operator==(const MipField&) const = default;
};

// Cuts a body at every "|"; pieces without a ":" are not fields and are left out.
std::vector<MipField> split_mip_body(std::string_view body);

// What applying one packet body changed, for the client to show.
struct PacketOutcome {
    std::vector<PanelEdit> edits;   // label texts, in the order of their fields
    bool settings_changed = false;  // AUTOHEAL, BRIEF or COMBATBRIEF arrived
    bool hp_sp_changed = false;     // HP, MAXHP, SP or MAXSP arrived
    // Set when a field's number did not parse or fit: the packet stopped at
    // that field, and the fields before it stay applied.
    std::optional<std::string> error;
};

// Applies a body to the record field by field, in order; a key seen twice is
// applied twice, and keys the game does not define are skipped.
PacketOutcome apply_mip_body(PlayerState& state, std::string_view body);

// HUNTING and HUNTEDBY: "Nobody" is the empty list, anything else the pieces
// between commas, untrimmed, empty pieces kept.
std::vector<std::string> mip_names(std::string_view value);
