#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

#include "app/console/console_row_painter.h"
#include "app/console/console_rows.h"
#include "app/console/split_scrollback.h"
#include "app/console/text_position.h"

class QAbstractScrollArea;
class QPainter;

// The split scroll-back's panes laid on the console's viewport: where each
// pane is, the row at its top, painting both with the separator between
// them, and finding what is under a point.
class ConsolePanes {
  public:
    ConsolePanes(const QAbstractScrollArea& area, const SplitScrollback& split,
                 const ConsoleRows& rows, const ConsoleStyles& styles)
        : area_(area), split_(split), rows_(rows), styles_(styles), painter_(rows, styles) {}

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
    int ink_right(const QRect& area, RowPosition top) const;
    TextPosition position_at(const QPoint& viewport_point) const;
    std::optional<QRect> character_rect(TextPosition position) const;

  private:
    const QAbstractScrollArea& area_;
    const SplitScrollback& split_;
    const ConsoleRows& rows_;
    const ConsoleStyles& styles_;
    ConsoleRowPainter painter_;
};
