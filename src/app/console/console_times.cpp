/*
 * Draws the column of arrival times beside the console's text. It walks the same wrapped rows as
 * the text from the pane's top row, skips those above the dirty rectangle, and stops at its bottom
 * or at the last row.
 */
#include "app/console/console_times.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/console/arrival_time.h"

namespace {

// "HH:MM:SS" and a blank after it.
constexpr int column_characters = 9;

}  // namespace

int ConsoleTimes::width() const {
    if (!shown_) {
        return 0;
    }
    // With an advance of 480, nine characters take 4320/64 = 67.5 pixels, rounded up to 68, plus
    // the margin.
    return ConsoleRows::margin + static_cast<int>(std::ceil(pixels(
                                     column_characters * styles_.advance(ColourTag::debug))));
}

void ConsoleTimes::paint(QPainter& painter, const QRect& area, RowPosition top,
                         const QRect& dirty) const {
    if (!shown_) {
        return;
    }
    const ConsoleStyles::Style& grey = styles_.style(ColourTag::debug);
    painter.save();
    painter.setFont(grey.font);
    painter.setPen(grey.colour);
    const int height = styles_.row_height();
    // Whole rows above the dirty part: 50 pixels down with rows of 16 skips 3.
    const int first = std::max(0, (dirty.top() - area.top()) / height);
    const RowSpan lines = rows_.span();
    const RowPosition start = moved_by_rows(lines, top, 0);
    RowPosition position = moved_by_rows(lines, start, first);
    // A move that stops at the last row covers fewer rows than asked, which shows here.
    if (rows_between(lines, start, position, first) != static_cast<std::uint64_t>(first)) {
        painter.restore();
        return;  // the text ends above
    }
    const Scrollback& text = rows_.text();
    for (int y = area.top() + first * height; y <= std::min(area.bottom(), dirty.bottom());
         y += height) {
        // The open line, while empty, is where the next line will be.
        const bool waiting =
            position.line == text.last_line() && text.line_length(position.line) == 0;
        // Rows a long line wraps onto have a row above 0 and get no time.
        if (position.row == 0 && !waiting) {
            painter.drawText(QPointF(area.left() + ConsoleRows::margin, y + styles_.ascent()),
                             QString::fromStdString(clock_text(text.arrival_time(position.line))));
        }
        // A position that no longer moves is the last row; going on would repeat it down the pane.
        const RowPosition next = moved_by_rows(lines, position, 1);
        if (next == position) {
            break;
        }
        position = next;
    }
    painter.restore();
}
