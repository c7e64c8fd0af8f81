#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Every label of the status panel, in the order of panel_rows below. A new
// field is a value here, its row there and, when packets set it, a row in
// the key table (mip_packet.cpp); nothing else names the labels one by one.
enum class PanelLabel {
    class_,
    team,
    level,
    credits,
    kills,
    deaths,
    area,
    room,
    war_status,
    war_duration,
    hunting,
    hunted_by,
    heals,
    wands,
    teleports,
    poison_globs,
    autoheal,
    brief,
    combat_brief,
    count_  // not a label: the number of labels
};

inline constexpr std::size_t panel_label_count = static_cast<std::size_t>(PanelLabel::count_);

// The panel's titled groups, top to bottom.
enum class PanelGroup { character, location, war, hunting, items, settings };

struct PanelGroupRow {
    PanelGroup group;
    std::string_view title;
    std::string_view object_name;
};

inline constexpr std::array panel_groups = {
    PanelGroupRow{PanelGroup::character, "Character", "character_group"},
    PanelGroupRow{PanelGroup::location, "Location", "location_group"},
    PanelGroupRow{PanelGroup::war, "War Status", "war_group"},
    PanelGroupRow{PanelGroup::hunting, "Hunting", "hunting_group"},
    PanelGroupRow{PanelGroup::items, "Combat Items", "items_group"},
    PanelGroupRow{PanelGroup::settings, "Settings", "settings_group"},
};

// One label: its group (labels show in their group in the order of their
// rows), the name tests and tools find it by, what it is for (told to screen
// readers beside the text it shows), and its text at start.
struct PanelRow {
    PanelLabel label;
    PanelGroup group;
    std::string_view object_name;
    std::string_view purpose;
    std::string_view initial_text;
};

inline constexpr std::array panel_rows = {
    PanelRow{PanelLabel::class_, PanelGroup::character, "labels.class", "Class", "Class: --"},
    PanelRow{PanelLabel::team, PanelGroup::character, "labels.team", "Team", "Team: --"},
    PanelRow{PanelLabel::level, PanelGroup::character, "labels.level", "Level", "Level: --"},
    PanelRow{PanelLabel::credits, PanelGroup::character, "labels.credits", "Credits",
             "Credits: --"},
    PanelRow{PanelLabel::kills, PanelGroup::character, "labels.kills", "Kills", "Kills: --"},
    PanelRow{PanelLabel::deaths, PanelGroup::character, "labels.deaths", "Deaths", "Deaths: --"},
    PanelRow{PanelLabel::area, PanelGroup::location, "area_label", "Area", "Area: Unknown"},
    PanelRow{PanelLabel::room, PanelGroup::location, "room_label", "Room", "Room: Unknown"},
    PanelRow{PanelLabel::war_status, PanelGroup::war, "war_label", "War status", "Status: Peace"},
    PanelRow{PanelLabel::war_duration, PanelGroup::war, "war_timer", "War duration", ""},
    PanelRow{PanelLabel::hunting, PanelGroup::hunting, "hunt_label", "Hunting", "Hunting: Nobody"},
    PanelRow{PanelLabel::hunted_by, PanelGroup::hunting, "hunted_label", "Hunted by",
             "Hunted by: Nobody"},
    PanelRow{PanelLabel::heals, PanelGroup::items, "items_labels.heals", "Heals", "Heals: 0"},
    PanelRow{PanelLabel::wands, PanelGroup::items, "items_labels.wands", "Wands", "Wands: 0"},
    PanelRow{PanelLabel::teleports, PanelGroup::items, "items_labels.teleports", "Teleports",
             "Teleports: 0"},
    PanelRow{PanelLabel::poison_globs, PanelGroup::items, "items_labels.poison_globs",
             "Poison Globs", "Poison Globs: 0"},
    PanelRow{PanelLabel::autoheal, PanelGroup::settings, "autoheal_label", "Autoheal",
             "Autoheal: OFF"},
    PanelRow{PanelLabel::brief, PanelGroup::settings, "brief_label", "Brief", "Brief: OFF"},
    PanelRow{PanelLabel::combat_brief, PanelGroup::settings, "combat_brief_label", "Combat brief",
             "Combat Brief: OFF"},
};

// A label's row is panel_rows[label]: a label without its row, or a row out
// of place, does not compile.
constexpr bool rows_follow_the_labels() {
    for (std::size_t i = 0; i < panel_rows.size(); ++i) {
        if (static_cast<std::size_t>(panel_rows[i].label) != i) {
            return false;
        }
    }
    return panel_rows.size() == panel_label_count;
}
static_assert(rows_follow_the_labels(), "panel_rows needs one row per PanelLabel, in its order");

// A label whose group the panel does not show would never be built.
constexpr bool every_row_has_its_group() {
    for (const PanelRow& row : panel_rows) {
        bool listed = false;
        for (const PanelGroupRow& group : panel_groups) {
            listed = listed || group.group == row.group;
        }
        if (!listed) {
            return false;
        }
    }
    return true;
}
static_assert(every_row_has_its_group(), "a panel row names a group missing from panel_groups");

constexpr const PanelRow& panel_row(PanelLabel label) {
    return panel_rows.at(static_cast<std::size_t>(label));
}
