/*
 * Translates between a line and column of the text, a row of a wrapped line, and a pixel of the
 * pane. The row cache gives the columns at which a line's rows start, and RowCells measures along
 * a row in 1/64 of a pixel. Both hit tests go through row_under, which counts rows down from the
 * top one; character_rect goes the other way, stepping down until it meets the row it wants.
 */
#include "app/console/console_rows.h"

#include <algorithm>

#include "app/console/cell_layout.h"

RowSpan ConsoleRows::span() const {
    return {text_.first_line(), text_.last_line(),
            [this](std::uint64_t line) { return cache_.rows(text_, line); }};
}

ConsoleRows::Row ConsoleRows::row_at(RowPosition position) const {
    const LineView line = text_.line(position.line);
    const std::vector<std::uint32_t>& starts = cache_.row_starts(text_, position.line);
    // A row number past the line's end is read as its last row: with starts 0, 80 and 160, row 5
    // becomes row 2, from 160 to the end of the line. The starts must not be empty, or the
    // subtraction wraps round.
    const std::size_t row = std::min<std::size_t>(position.row, starts.size() - 1);
    const bool last = row + 1 == starts.size();
    return {position.line, line, starts[row], last ? line.text.size() : starts[row + 1], last};
}

RowPosition ConsoleRows::row_of(TextPosition position) const {
    const std::vector<std::uint32_t>& starts = cache_.row_starts(text_, position.line);
    // The first start is skipped, so the result cannot fall below row 0. A column at a wrap
    // belongs to the row it begins: with starts 0, 80 and 160, column 80 gives row 1.
    const auto after = std::upper_bound(starts.begin() + 1, starts.end(), position.column);
    return {position.line, static_cast<std::uint64_t>(after - starts.begin() - 1)};
}

RowCells ConsoleRows::cells_of(const Row& row) const {
    return {row.text, row.begin, row.end, &cache_.metrics()};
}

std::int64_t ConsoleRows::x_of(const Row& row, std::size_t column, bool before_cluster) const {
    return cells_of(row).x_of(column, before_cluster);
}

ConsoleRows::RowUnder ConsoleRows::row_under(const QPoint& point, const QRect& area,
                                             RowPosition top) const {
    const auto rows_down =
        static_cast<std::uint64_t>(std::max(0, point.y() - area.top()) / styles_.row_height());
    const RowSpan lines = span();
    const RowPosition start = moved_by_rows(lines, top, 0);
    const RowPosition under = moved_by_rows(lines, start, static_cast<std::int64_t>(rows_down));
    // A move that covered fewer rows than asked has stopped at the end of the text. The x is
    // negative for a point left of the margin.
    return {row_at(under), std::int64_t{point.x() - area.left() - margin} * sixty_fourths,
            rows_between(lines, start, under, rows_down) != rows_down};
}

TextPosition ConsoleRows::position_at(const QPoint& point, const QRect& area,
                                      RowPosition top) const {
    const RowUnder under = row_under(point, area, top);
    return {under.row.line, cells_of(under.row).nearest_edge(under.x)};
}

// The pixel's middle decides, so each pixel column belongs to one cell.
std::optional<TextPosition> ConsoleRows::cluster_under(const QPoint& point, const QRect& area,
                                                       RowPosition top) const {
    const RowUnder under = row_under(point, area, top);
    // row_under settles for the nearest row above or below; position_at accepts that, but here
    // such a point holds no cluster.
    if (under.below_text || point.y() < area.top()) {
        return std::nullopt;
    }
    const std::optional<std::size_t> column =
        cells_of(under.row).cluster_holding(under.x + sixty_fourths / 2);
    if (!column) {
        return std::nullopt;
    }
    return TextPosition{under.row.line, *column};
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
            const std::size_t begin = cluster_start(row.text.text, row.begin, position.column);
            const std::int64_t x = x_of(row, begin);
            // At the row's end there is no cluster to measure, so one plain cell stands for it.
            const std::int64_t width =
                begin < row.end ? x_of(row, begin + cluster_at(row.text.text, begin).length) - x
                                : styles_.advance(ColourTag::white);
            return QRect(area.left() + margin + static_cast<int>(pixels(x)), y,
                         std::max(1, static_cast<int>(pixels(width))), styles_.row_height());
        }
        const RowPosition next = moved_by_rows(lines, at, 1);
        if (next == at) {
            break;
        }
        at = next;
    }
    return std::nullopt;
}
