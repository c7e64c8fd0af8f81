#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

// A row of the console as laid out: a line by its number and a row of that
// line once it is wrapped for the view's width.
struct RowPosition {
    std::uint64_t line = 0;
    std::uint64_t row = 0;

    auto operator<=>(const RowPosition&) const = default;
};

// The lines in sight and how many rows each takes at the current width. A
// line has at least one row.
struct RowSpan {
    std::uint64_t first_line = 0;
    std::uint64_t last_line = 0;
    std::function<std::uint64_t(std::uint64_t line)> rows_of;
};

// The row `count` rows below (count > 0) or above (count < 0) `from`,
// stopping at the first row of the first line and the last row of the last.
// Costs the number of lines passed, so it serves for moves of a few pages.
RowPosition moved_by_rows(const RowSpan& lines, RowPosition from, std::int64_t count);

// The top row of a view `view_rows` high that ends with the last row of the
// last line; the first row of the first line when everything fits.
RowPosition top_showing_end(const RowSpan& lines, std::uint64_t view_rows);

// How many rows `to` is below `from`, when it is at or below it and no more
// than `most` rows down. Costs the lines passed, at most `most`.
std::optional<std::uint64_t> rows_between(const RowSpan& lines, RowPosition from, RowPosition to,
                                          std::uint64_t most);
