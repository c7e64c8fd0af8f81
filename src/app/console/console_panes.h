#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

#include "app/console/console_row_painter.h"
#include "app/console/console_rows.h"
#include "app/console/console_times.h"
#include "app/console/split_scrollback.h"
#include "app/console/text_position.h"

class QAbstractScrollArea;
class QPainter;

// The split scroll-back's panes laid on the console's viewport: where each
// pane is, the row at its top, painting both with the separator between
// them, and finding what is under a point. The lines' times, when shown,
// take a column left of each pane's text.
class ConsolePanes {
  public:
    ConsolePanes(const QAbstractScrollArea& area, const SplitScrollback& split,
                 const ConsoleRows& rows, const ConsoleStyles& styles, const ConsoleTimes& times)
        : area_(area),
          split_(split),
          rows_(rows),
          styles_(styles),
          times_(times),
          painter_(rows, styles) {}

    ScrollSpace space() const;
    // The lower pane is empty unsplit.
    QRect reading_area() const;
    QRect end_area() const;
    RowPosition reading_top() const { return split_.reading_top(space()); }
    RowPosition end_top() const { return split_.end_top(space()); }
    // Where the reading pane's last row ends.
    TextPosition reading_end() const;

    // Paints the background and the rows that meet `dirty`, the pane at the
    // end from `painted_end_top` (its top as of the last frame).
    void paint(QPainter& painter, const Highlights& highlights, const QRect& dirty,
               RowPosition painted_end_top) const;
    // The column of the viewport past which a pane's rows from `top` leave
    // no ink: right of their text there is only background.
    int ink_right(const QRect& pane, RowPosition top) const;
    // Where the text starts right of a pane's left edge, past the times.
    int text_left() const { return times_.width(); }
    TextPosition position_at(const QPoint& viewport_point) const;
    std::optional<TextPosition> cluster_under(const QPoint& viewport_point) const;
    std::optional<QRect> character_rect(TextPosition position) const;

  private:
    // Where a pane's text goes: right of the times' column.
    QRect text_area(const QRect& pane) const { return pane.adjusted(times_.width(), 0, 0, 0); }
    void paint_pane(QPainter& painter, const QRect& pane, RowPosition top,
                    const Highlights& highlights, const QRect& dirty) const;

    const QAbstractScrollArea& area_;
    const SplitScrollback& split_;
    const ConsoleRows& rows_;
    const ConsoleStyles& styles_;
    const ConsoleTimes& times_;
    ConsoleRowPainter painter_;
};
