/*
 * Places one or two panes on the viewport and sends painting and point lookups to the right one.
 * The geometry is worked out afresh from the split, the rows and the viewport's size at each call,
 * so there is nothing to update after a resize or an append. Each lookup first chooses the pane,
 * then passes on that pane's text area and top row together, since rows can be found only from a
 * matching pair.
 */
#include "app/console/console_panes.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <algorithm>

namespace {

const QColor separator_colour("#444444");

// Qt hands a fill of many pixel rows to a pool of threads; waking them costs
// more than a strip of the console takes to fill on the spot.
constexpr int strip_height = 64;

void fill_in_strips(QPainter& painter, const QRect& area, const QColor& colour) {
    // QRect's bottom is its last pixel row, hence the + 1 below: an area 150 high is filled in
    // strips of 64, 64 and 22, and an empty one not at all.
    for (int top = area.top(); top <= area.bottom(); top += strip_height) {
        painter.fillRect(
            QRect(area.left(), top, area.width(), std::min(strip_height, area.bottom() + 1 - top)),
            colour);
    }
}

}  // namespace

ScrollSpace ConsolePanes::space() const {
    return {rows_.span(), area_.viewport()->height(), styles_.row_height()};
}

QRect ConsolePanes::reading_area() const {
    return {0, 0, area_.viewport()->width(), split_.reading_height(space())};
}

QRect ConsolePanes::end_area() const {
    if (!split_.is_split()) {
        return {};
    }
    const QWidget& viewport = *area_.viewport();
    const int height = split_.end_height(space());
    // Measured up from the viewport's bottom edge: a pane 200 high in a viewport of 600 starts at
    // 400.
    return {0, viewport.height() - height, viewport.width(), height};
}

TextPosition ConsolePanes::reading_end() const {
    const ConsoleRows::Row row = rows_.row_at(split_.reading_bottom(space()));
    return {row.line, row.end};
}

void ConsolePanes::paint(QPainter& painter, const Highlights& highlights, const QRect& dirty,
                         RowPosition painted_end_top) const {
    const QColor background = area_.palette().color(QPalette::Base);
    fill_in_strips(painter, dirty, background);
    // With room for one pane only, a split console goes on showing what is being read, an unsplit
    // one the end.
    if (!split_.shows_both_panes(space())) {
        const RowPosition top = split_.is_split() ? reading_top() : painted_end_top;
        paint_pane(painter, area_.viewport()->rect(), top, highlights, dirty);
        return;
    }
    const QRect reading = reading_area();
    const QRect end = end_area();
    // The saved state takes the reading pane's clip off again, which would otherwise cut away the
    // separator and the end pane.
    painter.save();
    // The pane's height need not be a whole number of rows; without the clip its last row could
    // run over the separator.
    painter.setClipRect(reading);
    paint_pane(painter, reading, reading_top(), highlights, dirty);
    painter.restore();
    painter.fillRect(
        QRect(0, reading.bottom() + 1, reading.width(), SplitScrollback::separator_height),
        separator_colour);
    painter.setClipRect(end);
    paint_pane(painter, end, painted_end_top, highlights, dirty);
}

void ConsolePanes::paint_pane(QPainter& painter, const QRect& pane, RowPosition top,
                              const Highlights& highlights, const QRect& dirty) const {
    // Text and times start from the same top row, so a time stands beside its line; only the text
    // is moved right by the column's width.
    painter_.paint(painter, text_area(pane), top, highlights, dirty);
    times_.paint(painter, pane, top, dirty);
}

// Walks the rows from the top down to the pane's bottom and takes the widest, so the cost grows
// with the rows in sight.
int ConsolePanes::ink_right(const QRect& pane, RowPosition top) const {
    const QRect area = text_area(pane);
    const RowSpan lines = rows_.span();
    std::int64_t widest = 0;
    RowPosition position = moved_by_rows(lines, top, 0);
    for (int y = area.top(); y <= area.bottom(); y += styles_.row_height()) {
        const ConsoleRows::Row row = rows_.row_at(position);
        widest = std::max(widest, rows_.x_of(row, row.end));
        const RowPosition next = moved_by_rows(lines, position, 1);
        // No row follows when moving on by one stays in place: the text ends above the pane's
        // bottom.
        if (next == position) {
            break;
        }
        position = next;
    }
    // A selected line end takes a cell past the text, and a glyph may reach
    // past its own cell; two rows' height is room for both.
    return area.left() + ConsoleRows::margin + static_cast<int>(pixels(widest)) +
           2 * styles_.row_height();
}

TextPosition ConsolePanes::position_at(const QPoint& viewport_point) const {
    // A point on the separator, or above the viewport, counts for the reading pane, so a drag
    // across them still yields a position.
    if (split_.shows_both_panes(space()) && viewport_point.y() >= end_area().top()) {
        return rows_.position_at(viewport_point, text_area(end_area()), end_top());
    }
    return rows_.position_at(viewport_point, text_area(reading_area()), reading_top());
}

std::optional<TextPosition> ConsolePanes::cluster_under(const QPoint& viewport_point) const {
    if (split_.shows_both_panes(space()) && viewport_point.y() >= end_area().top()) {
        return rows_.cluster_under(viewport_point, text_area(end_area()), end_top());
    }
    // Unlike position_at, the separator and anything above the viewport hold no character.
    if (viewport_point.y() < 0 || viewport_point.y() >= reading_area().bottom() + 1) {
        return std::nullopt;
    }
    return rows_.cluster_under(viewport_point, text_area(reading_area()), reading_top());
}

std::optional<QRect> ConsolePanes::character_rect(TextPosition position) const {
    // A position that both panes show is reported in the reading pane.
    if (auto rect = rows_.character_rect(position, text_area(reading_area()), reading_top())) {
        return rect;
    }
    if (split_.shows_both_panes(space())) {
        return rows_.character_rect(position, text_area(end_area()), end_top());
    }
    return std::nullopt;
}
