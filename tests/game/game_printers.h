/*
 * Writes panel labels, panel edits and the findings of the game code to a stream in short readable
 * forms. The overloads build on each other: an edit prints its label, a found stat prints its
 * Stat, and a hunt prints both of its lists through print_names.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/findings.h"
#include "game/panel_labels.h"
#include "game/panel_texts.h"

// Let GoogleTest print the game's values by name in failure messages, not as
// bytes. Found through the arguments' namespace.

inline void PrintTo(PanelLabel label, std::ostream* os) {
    *os << panel_row(label).object_name;
}

inline void PrintTo(const PanelEdit& edit, std::ostream* os) {
    PrintTo(edit.label, os);
    *os << " '" << edit.text << "'";
}

inline void PrintTo(const HpSp& found, std::ostream* os) {
    *os << "HpSp " << found.hp << "/" << found.max_hp << " " << found.sp << "/" << found.max_sp;
}

inline void PrintTo(Stat stat, std::ostream* os) {
    // The enumerator's value is the index, so these names must keep the order of Stat, counted
    // from 0.
    constexpr const char* names[] = {"class", "team", "level", "credits", "kills", "deaths"};
    *os << names[static_cast<int>(stat)];
}

inline void PrintTo(const StatFound& found, std::ostream* os) {
    *os << "StatFound ";
    PrintTo(found.stat, os);
    *os << " '" << found.text << "' " << found.number;
}

inline void PrintTo(const WarStarted&, std::ostream* os) {
    *os << "WarStarted";
}

inline void PrintTo(const WarEnded&, std::ostream* os) {
    *os << "WarEnded";
}

inline void PrintTo(const RoomFound& found, std::ostream* os) {
    *os << "RoomFound '" << found.room << "'";
}

// An empty list prints as [ ] and two names as [ 'Eve' 'Bob' ], so the quotes show where each name
// ends.
inline void print_names(const std::vector<std::string>& names, std::ostream* os) {
    *os << "[";
    for (const std::string& name : names) {
        *os << " '" << name << "'";
    }
    *os << " ]";
}

inline void PrintTo(const HuntFound& found, std::ostream* os) {
    *os << "HuntFound hunting ";
    print_names(found.hunting, os);
    *os << " hunted by ";
    print_names(found.hunted_by, os);
}
