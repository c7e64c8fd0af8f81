#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>

#include "app/console/console_panes.h"
#include "app/console/row_position.h"
#include "app/console/split_scrollback.h"

class QAbstractScrollArea;

// What a frame of the console paints again after appends. A frame that finds
// the rows laid out as at the last one moves the pixels of the pane that
// shows the end and paints again only the rows that changed; until the next
// frame that pane keeps its top row, so that paints in between match the
// pixels moved.
class ConsoleRepaint {
  public:
    ConsoleRepaint(QAbstractScrollArea& area, const SplitScrollback& split,
                   const ConsolePanes& panes, const ConsoleStyles& styles)
        : area_(area), split_(split), panes_(panes), styles_(styles) {}

    // The top row the pane at the end is painted from until the next frame.
    RowPosition painted_end_top() const;
    // Shows what was appended since the last frame.
    void repaint_appended();

  private:
    // What the rows of the viewport are laid out by. Dropped lines change
    // the notice on the first line, so the first line is part of it.
    struct Layout {
        QSize size;
        double point_size = 0;
        bool split = false;
        RowPosition upper_top;
        std::uint64_t first_line = 0;
        int text_left = 0;  // the times' column

        bool operator==(const Layout&) const = default;
    };
    // What the viewport shows as of the last frame.
    struct ShownFrame {
        Layout layout;
        RowPosition end_top;
        // Rows from this line's first on may have changed since.
        std::uint64_t open_line = 0;
    };

    Layout layout() const;
    void repaint_pane(const QRect& area, RowPosition old_top, RowPosition top,
                      std::uint64_t open_line);

    QAbstractScrollArea& area_;
    const SplitScrollback& split_;
    const ConsolePanes& panes_;
    const ConsoleStyles& styles_;
    std::optional<ShownFrame> shown_;
};
