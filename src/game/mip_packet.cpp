/*
 * Turns the body of one packet into changes to the player record plus a list of what the panel
 * must redraw. The body is cut into fields, each key is looked up in a static table, and the row
 * found there decides whether the value is parsed as a number and which function stores it. Those
 * functions share two objects, the caller's record and the outcome being filled, so a later field
 * sees what earlier fields stored. Label texts are collected as edits, while hit points, spell
 * points and settings raise a flag and leave the drawing to the caller.
 */
#include "game/mip_packet.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "game/character_stats.h"
#include "game/whole_number.h"

namespace {

// One row of the key table. Numeric rows get the parsed value in `number`;
// every row also gets the value as received, which labels show.
struct KeyRow {
    // Matched whole and case-sensitively, so "hp" does not find the "HP" row.
    std::string_view key;
    bool numeric;
    // A plain function pointer, so a row's lambda cannot capture anything: what it reads or
    // changes has to come through these parameters.
    void (*apply)(PlayerState& state, std::string_view text, std::int64_t number,
                  PacketOutcome& out);
};

void add_stat(PacketOutcome& out, PlayerState& state, Stat stat, std::string_view text,
              std::int64_t number) {
    // apply_stat both stores the value and returns the label text, so record and label are updated
    // from the same field.
    out.edits.push_back(apply_stat(state, stat, text, number));
}

void add_edit(PacketOutcome& out, PanelLabel label, std::string_view caption,
              std::string_view text) {
    // Both views are copied into an owned string, so the edit stays valid after the packet's
    // buffer is gone.
    out.edits.push_back({label, std::string(caption) + std::string(text)});
}

void add_item(PacketOutcome& out, PanelLabel label, std::string_view item, std::int64_t count,
              std::int64_t amount) {
    out.edits.push_back({label, item_text(item, count, amount)});
}

// A count is stored when it arrives; its label is redrawn only when the
// matching amount or charges arrive.
const KeyRow key_table[] = {
    {"HP", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         // No edit is made here because a bar needs both value and maximum, and the other of the
         // pair may still follow in this packet.
         s.hp = n;
         out.hp_sp_changed = true;
     }},
    {"MAXHP", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.max_hp = n;
         out.hp_sp_changed = true;
     }},
    {"SP", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.sp = n;
         out.hp_sp_changed = true;
     }},
    {"MAXSP", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.max_sp = n;
         out.hp_sp_changed = true;
     }},
    {"CLASS", false,
     [](PlayerState& s, std::string_view t, std::int64_t n, PacketOutcome& out) {
         // For a row that is not numeric, n is the 0 set in apply_mip_body, and apply_stat ignores
         // it for this stat.
         add_stat(out, s, Stat::class_, t, n);
     }},
    {"TEAM", false,
     [](PlayerState& s, std::string_view t, std::int64_t n, PacketOutcome& out) {
         add_stat(out, s, Stat::team, t, n);
     }},
    {"LEVEL", true,
     [](PlayerState& s, std::string_view t, std::int64_t n, PacketOutcome& out) {
         add_stat(out, s, Stat::level, t, n);
     }},
    {"CREDITS", true,
     [](PlayerState& s, std::string_view t, std::int64_t n, PacketOutcome& out) {
         add_stat(out, s, Stat::credits, t, n);
     }},
    {"KILLS", true,
     [](PlayerState& s, std::string_view t, std::int64_t n, PacketOutcome& out) {
         add_stat(out, s, Stat::kills, t, n);
     }},
    {"DEATHS", true,
     [](PlayerState& s, std::string_view t, std::int64_t n, PacketOutcome& out) {
         add_stat(out, s, Stat::deaths, t, n);
     }},
    {"AUTOHEAL", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         // Exactly 1 means on; another number, such as 0 or 2, turns the setting off without an
         // error.
         s.autoheal = n == 1;
         out.settings_changed = true;
     }},
    {"BRIEF", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.brief = n == 1;
         out.settings_changed = true;
     }},
    {"COMBATBRIEF", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.combat_brief = n == 1;
         out.settings_changed = true;
     }},
    {"AREA", false,
     [](PlayerState& s, std::string_view t, std::int64_t, PacketOutcome& out) {
         s.area = t;
         add_edit(out, PanelLabel::area, "Area: ", t);
     }},
    {"ROOM", false,
     [](PlayerState& s, std::string_view t, std::int64_t, PacketOutcome& out) {
         s.room = t;
         add_edit(out, PanelLabel::room, "Room: ", t);
     }},
    // The war clock is started only by the war announcements in the text.
    {"WARSTATUS", false,
     [](PlayerState& s, std::string_view t, std::int64_t, PacketOutcome& out) {
         // Stored as received: war_clock_running compares it with "Active" exactly, so a different
         // spelling or added space keeps the clock from running.
         s.war_status = t;
         add_edit(out, PanelLabel::war_status, "Status: ", t);
     }},
    {"WARDURATION", false,
     [](PlayerState&, std::string_view t, std::int64_t, PacketOutcome& out) {
         // The duration goes to the label alone; the record keeps a start time instead, which this
         // field does not touch.
         add_edit(out, PanelLabel::war_duration, "Duration: ", t);
     }},
    {"HUNTING", false,
     [](PlayerState& s, std::string_view t, std::int64_t, PacketOutcome& out) {
         // The record gets the separate names while the label shows the raw value, so "Bob,Eve" is
         // stored as two names and shown as "Hunting: Bob,Eve".
         s.hunting = mip_names(t);
         add_edit(out, PanelLabel::hunting, "Hunting: ", t);
     }},
    {"HUNTEDBY", false,
     [](PlayerState& s, std::string_view t, std::int64_t, PacketOutcome& out) {
         s.hunted_by = mip_names(t);
         add_edit(out, PanelLabel::hunted_by, "Hunted by: ", t);
     }},
    {"HEALS", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome&) {
         s.inventory.heals = n;
     }},
    {"HEALAMOUNT", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.inventory.heal_amount = n;
         // The count comes from the record, so field order matters: from a fresh record,
         // "HEALS:3|HEALAMOUNT:50" shows "Heals: 3 [50]", while the reverse order shows "Heals: 0
         // [50]" and stores the 3 afterwards.
         add_item(out, PanelLabel::heals, "Heals", s.inventory.heals, n);
     }},
    {"WANDS", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome&) {
         s.inventory.wands = n;
     }},
    {"WANDCHARGES", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.inventory.wand_charges = n;
         add_item(out, PanelLabel::wands, "Wands", s.inventory.wands, n);
     }},
    {"TELEPORTS", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome&) {
         s.inventory.teleports = n;
     }},
    {"TELEPORTCHARGES", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.inventory.teleport_charges = n;
         add_item(out, PanelLabel::teleports, "Teleports", s.inventory.teleports, n);
     }},
    {"POISONGLOBS", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome&) {
         s.inventory.poison_globs = n;
     }},
    {"POISONCHARGES", true,
     [](PlayerState& s, std::string_view, std::int64_t n, PacketOutcome& out) {
         s.inventory.poison_charges = n;
         add_item(out, PanelLabel::poison_globs, "Poison Globs", s.inventory.poison_globs, n);
     }},
};

const KeyRow* find_row(std::string_view key) {
    const auto* row = std::find_if(std::begin(key_table), std::end(key_table),
                                   [key](const KeyRow& r) { return r.key == key; });
    // The pointer leads into the static table, so it stays valid; nullptr stands for an unknown
    // key.
    return row == std::end(key_table) ? nullptr : row;
}

}  // namespace

// The fields are views into the caller's buffer and must not outlive it. For example,
// "HP:5|junk|ROOM:a:b" yields HP with "5" and ROOM with "a:b".
std::vector<MipField> split_mip_body(std::string_view body) {
    std::vector<MipField> fields;
    while (true) {
        const size_t bar = body.find('|');
        // On the last piece bar is npos, and substr then takes all that remains.
        const std::string_view piece = body.substr(0, bar);
        const size_t colon = piece.find(':');
        if (colon != std::string_view::npos) {
            fields.push_back({piece.substr(0, colon), piece.substr(colon + 1)});
        }
        if (bar == std::string_view::npos) {
            return fields;
        }
        // A bar was found, so bar + 1 is at most the size. After a trailing "|" the body becomes
        // empty, and the next round finds no colon and returns.
        body.remove_prefix(bar + 1);
    }
}

PacketOutcome apply_mip_body(PlayerState& state, std::string_view body) {
    PacketOutcome out;
    for (const MipField& field : split_mip_body(body)) {
        const KeyRow* row = find_row(field.key);
        if (row == nullptr) {
            // Unknown keys are passed over before the number check, so their values cannot stop
            // the packet.
            continue;
        }
        std::int64_t number = 0;
        if (row->numeric) {
            const std::optional<std::int64_t> parsed = parse_whole_number(field.value);
            if (!parsed) {
                out.error = std::string(field.key) + " value '" + std::string(field.value) +
                            "' is not a 64-bit whole number";
                // The outcome returned with an error still carries the edits and flags of the
                // earlier fields, which the caller needs in order to show what was already stored.
                return out;
            }
            number = *parsed;
        }
        row->apply(state, field.value, number, out);
    }
    return out;
}

std::vector<std::string> mip_names(std::string_view value) {
    std::vector<std::string> names;
    // An exact, case-sensitive match: "nobody" would become a list of one name.
    if (value == "Nobody") {
        return names;
    }
    while (true) {
        const size_t comma = value.find(',');
        // An empty value gives a list of one empty name, not an empty list; "Bob,,Eve" gives three
        // names with an empty one in the middle.
        names.emplace_back(value.substr(0, comma));
        if (comma == std::string_view::npos) {
            return names;
        }
        value.remove_prefix(comma + 1);
    }
}
