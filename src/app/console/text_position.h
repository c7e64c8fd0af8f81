#pragma once

#include <compare>
#include <cstdint>

// A place in the console's text: a line by its number since the console was
// created (numbers stay valid when old lines are dropped) and a column, the
// byte offset on that line of the character it stands before (the start of
// a grapheme cluster, where it comes from a point on the screen).
struct TextPosition {
    std::uint64_t line = 0;
    std::uint64_t column = 0;

    auto operator<=>(const TextPosition&) const = default;
};

// The characters from `begin` up to, not including, `end`.
struct TextRange {
    TextPosition begin;
    TextPosition end;

    bool empty() const { return begin >= end; }
    bool operator==(const TextRange&) const = default;
};
