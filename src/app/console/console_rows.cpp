/*
 * Turns row positions, text positions and points of the pane into one another, over wrapped lines.
 * A line's row starts come from the row cache, and row_at makes of them the range of columns that
 * x_of, position_at and character_rect then measure a character at a time. Distances are summed in
 * sixty-fourths of a pixel.
 */
#include "app/console/console_rows.h"

#include <algorithm>

#include "app/console/characters.h"
#include "app/console/line_wrap.h"

RowSpan ConsoleRows::span() const {
    return {text_.first_line(), text_.last_line(),
            [this](std::uint64_t line) { return cache_.rows(text_, line); }};
}

ConsoleRows::Row ConsoleRows::row_at(RowPosition position) const {
    const LineView line = text_.line(position.line);
    const std::vector<std::uint32_t>& starts = cache_.row_starts(text_, position.line);
    // A row past the line's last one is taken as the last. With starts 0 and 80 in a line of 100,
    // row 5 becomes row 1, columns 80 to 100. The starts must not be empty, or size() - 1 would
    // wrap round.
    const std::size_t row = std::min<std::size_t>(position.row, starts.size() - 1);
    const bool last = row + 1 == starts.size();
    return {position.line, line, starts[row], last ? line.text.size() : starts[row + 1], last};
}

RowPosition ConsoleRows::row_of(TextPosition position) const {
    const std::vector<std::uint32_t>& starts = cache_.row_starts(text_, position.line);
    // The search skips the first start, so the result is never below row 0. With starts 0, 80 and
    // 160, column 79 gives row 0 and column 80 gives row 1: a column where two rows meet belongs
    // to the later.
    const auto after = std::upper_bound(starts.begin() + 1, starts.end(), position.column);
    return {position.line, static_cast<std::uint64_t>(after - starts.begin() - 1)};
}

std::int64_t ConsoleRows::x_of(const Row& row, std::size_t column) const {
    RunCursor tags(row.text.runs, row.begin);
    const std::string_view text = row.text.text;
    std::int64_t x = 0;
    for (std::size_t at = row.begin; at < column && at < row.end;
         at += character_length(text, at)) {
        // The advance depends on the x reached so far, so the sum has to begin at the row's start.
        x += character_advance(text[at], styles_.advance(tags.tag_at(at)), x);
    }
    return x;
}

TextPosition ConsoleRows::position_at(const QPoint& point, const QRect& area,
                                      RowPosition top) const {
    const int rows_down = std::max(0, point.y() - area.top()) / styles_.row_height();
    const Row row = row_at(moved_by_rows(span(), top, rows_down));
    // Negative for a point in the margin, which then falls to the row's first character.
    const std::int64_t wanted = std::int64_t{point.x() - area.left() - margin} * sixty_fourths;
    RunCursor tags(row.text.runs, row.begin);
    std::int64_t x = 0;
    for (std::size_t at = row.begin; at < row.end; at += character_length(row.text.text, at)) {
        const std::int64_t step =
            character_advance(row.text.text[at], styles_.advance(tags.tag_at(at)), x);
        // With a step of 512, 8 pixels, a point 3 pixels in (192) gives this character and one 4
        // pixels in (256) goes on to the next.
        if (wanted < x + step / 2) {
            return {row.line, at};
        }
        x += step;
    }
    return {row.line, row.end};
}

std::optional<QRect> ConsoleRows::character_rect(TextPosition position, const QRect& area,
                                                 RowPosition top) const {
    const RowPosition wanted = row_of(position);
    if (wanted < top) {
        return std::nullopt;
    }
    const RowSpan lines = span();
    RowPosition at = moved_by_rows(lines, top, 0);
    for (int y = area.top(); y < area.bottom(); y += styles_.row_height()) {
        if (at == wanted) {
            const Row row = row_at(at);
            const std::int64_t x = x_of(row, position.column);
            // At the row's end there is no character to measure, so the place gets the width of
            // one white cell.
            const std::int64_t width =
                position.column < row.end
                    ? x_of(row,
                           position.column + character_length(row.text.text, position.column)) -
                          x
                    : styles_.advance(ColourTag::white);
            // At least one pixel wide, as a CR takes no room.
            return QRect(area.left() + margin + static_cast<int>(pixels(x)), y,
                         std::max(1, static_cast<int>(pixels(width))), styles_.row_height());
        }
        const RowPosition next = moved_by_rows(lines, at, 1);
        // A move that changes nothing means the text has ended above the pane's bottom.
        if (next == at) {
            break;
        }
        at = next;
    }
    return std::nullopt;
}
