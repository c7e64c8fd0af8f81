/*
 * Steps through wrapped rows line by line, asking rows_of for each line's height instead of
 * keeping a total for the whole text. Stale positions are clamped, as a line may have fewer rows
 * after a change of width.
 */
#include "app/console/row_position.h"

#include <algorithm>

RowPosition moved_by_rows(const RowSpan& lines, RowPosition from, std::int64_t count) {
    from.line = std::clamp(from.line, lines.first_line, lines.last_line);
    from.row = std::min(from.row, lines.rows_of(from.line) - 1);
    while (count > 0) {
        const std::uint64_t below = lines.rows_of(from.line) - 1 - from.row;
        const auto wanted = static_cast<std::uint64_t>(count);
        if (wanted <= below) {
            from.row += wanted;
            return from;
        }
        if (from.line == lines.last_line) {
            from.row += below;
            return from;
        }
        // Leaving a line costs its rows below plus one. With three-row lines, 4 down from row 1
        // uses 2 to reach the next line's row 0, then 2 more to reach its row 2.
        count -= static_cast<std::int64_t>(below + 1);
        ++from.line;
        from.row = 0;
    }
    while (count < 0) {
        const auto wanted = static_cast<std::uint64_t>(-count);
        if (wanted <= from.row) {
            from.row -= wanted;
            return from;
        }
        if (from.line == lines.first_line) {
            from.row = 0;
            return from;
        }
        count += static_cast<std::int64_t>(from.row + 1);
        --from.line;
        from.row = lines.rows_of(from.line) - 1;
    }
    return from;
}

RowPosition top_showing_end(const RowSpan& lines, std::uint64_t view_rows) {
    const RowPosition end{lines.last_line, lines.rows_of(lines.last_line) - 1};
    // The end row is itself in view, so 24 rows means moving up 23; a height of 0 counts as 1.
    return moved_by_rows(lines, end,
                         -static_cast<std::int64_t>(std::max<std::uint64_t>(view_rows, 1) - 1));
}

std::optional<std::uint64_t> rows_between(const RowSpan& lines, RowPosition from, RowPosition to,
                                          std::uint64_t most) {
    if (to < from) {
        return std::nullopt;
    }
    std::uint64_t count = 0;
    for (; from.line < to.line; from = {from.line + 1, 0}) {
        // Each line passed adds at least one row, which is what lets `most` bound the loop.
        count += lines.rows_of(from.line) - std::min(from.row, lines.rows_of(from.line) - 1);
        if (count > most) {
            return std::nullopt;
        }
    }
    count += to.row - from.row;
    return count <= most ? std::optional(count) : std::nullopt;
}
