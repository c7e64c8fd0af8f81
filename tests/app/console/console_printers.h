/*
 * Helps the console's tests compare lines and read their failures. pieces_of turns a line into
 * pieces that can be compared, and GoogleTest finds the PrintTo overloads by the type of their
 * argument, so they have to stay in the namespace of the types they print.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/console/colour_tag.h"
#include "app/console/row_position.h"
#include "app/console/scrollback.h"
#include "app/console/text_position.h"

// A line of the console as coloured pieces, for comparing and printing.
struct Piece {
    ColourTag tag;
    std::string text;

    bool operator==(const Piece&) const = default;
};
using Line = std::vector<Piece>;

inline Line pieces_of(LineView line) {
    Line pieces;
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        // A run stores only its start and ends where the next one begins: starts 0 and 4 in 10
        // bytes give pieces of 4 and 6.
        const std::size_t end =
            i + 1 < line.runs.size() ? line.runs[i + 1].start : line.text.size();
        pieces.push_back({line.runs[i].tag, std::string(line.text.substr(
                                                line.runs[i].start, end - line.runs[i].start))});
    }
    return pieces;
}

inline void PrintTo(const Piece& piece, std::ostream* os) {
    *os << colour_tag_name(piece.tag) << ":\"" << piece.text << '"';
}

inline void PrintTo(const TextPosition& position, std::ostream* os) {
    *os << "line " << position.line << " column " << position.column;
}

inline void PrintTo(const TextRange& range, std::ostream* os) {
    PrintTo(range.begin, os);
    *os << " to ";
    PrintTo(range.end, os);
}

inline void PrintTo(const RowPosition& position, std::ostream* os) {
    *os << "line " << position.line << " row " << position.row;
}
