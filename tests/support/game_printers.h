#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "game/character_stats.h"
#include "game/findings.h"
#include "game/mip_packet.h"
#include "game/panel_labels.h"
#include "game/panel_texts.h"
#include "support/spelled_out.h"

// Let GoogleTest print what the recognisers find, what a packet writes to the
// panel and the fields of a packet body, value by value, where it would print
// their bytes. A Finding prints as GoogleTest prints any variant: the name of
// the alternative, then the alternative through the printers below.

inline void PrintTo(Stat stat, std::ostream* os) {
    switch (stat) {
        case Stat::class_:
            *os << "class";
            return;
        case Stat::team:
            *os << "team";
            return;
        case Stat::level:
            *os << "level";
            return;
        case Stat::credits:
            *os << "credits";
            return;
        case Stat::kills:
            *os << "kills";
            return;
        case Stat::deaths:
            *os << "deaths";
            return;
    }
    *os << "Stat(" << static_cast<int>(stat) << ")";
}

// By the object name of its row in the panel's table.
inline void PrintTo(PanelLabel label, std::ostream* os) {
    *os << panel_row(label).object_name;
}

inline void PrintTo(const HpSp& found, std::ostream* os) {
    *os << "HpSp{" << found.hp << "/" << found.max_hp << ", " << found.sp << "/" << found.max_sp
        << "}";
}

inline void PrintTo(const StatFound& found, std::ostream* os) {
    *os << "StatFound{";
    PrintTo(found.stat, os);
    *os << ", " << spelled_out(found.text) << ", " << found.number << "}";
}

inline void PrintTo(const WarStarted&, std::ostream* os) {
    *os << "WarStarted{}";
}

inline void PrintTo(const WarEnded&, std::ostream* os) {
    *os << "WarEnded{}";
}

inline void PrintTo(const RoomFound& found, std::ostream* os) {
    *os << "RoomFound{" << spelled_out(found.room) << "}";
}

inline void print_names(const std::vector<std::string>& names, std::ostream* os) {
    *os << "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        *os << (i > 0 ? ", " : "") << spelled_out(names[i]);
    }
    *os << "]";
}

inline void PrintTo(const HuntFound& found, std::ostream* os) {
    *os << "HuntFound{hunting ";
    print_names(found.hunting, os);
    *os << ", hunted by ";
    print_names(found.hunted_by, os);
    *os << "}";
}

inline void PrintTo(const PanelEdit& edit, std::ostream* os) {
    *os << "PanelEdit{";
    PrintTo(edit.label, os);
    *os << ", " << spelled_out(edit.text) << "}";
}

inline void PrintTo(const BarReading& reading, std::ostream* os) {
    *os << "BarReading{" << reading.percent << "%, " << spelled_out(reading.text) << "}";
}

inline void PrintTo(const MipField& field, std::ostream* os) {
    *os << "MipField{" << spelled_out(field.key) << ", " << spelled_out(field.value) << "}";
}
