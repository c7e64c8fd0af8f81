#pragma once

#include <QRect>
#include <QSize>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/console/console_panes.h"
#include "app/console/pane_repaint.h"
#include "app/console/row_position.h"
#include "app/console/split_scrollback.h"

class QAbstractScrollArea;

// What a frame of the console paints again after appends. A frame that finds
// the rows laid out as at the last one moves the pixels of the pane that
// shows the end and paints again only the rows that changed; until the next
// frame that pane keeps its top row, so that paints in between match the
// pixels moved.
//
// A frame whose every row in sight is new (more rows came than a pane
// holds) paints the pane whole. While such frames follow one another, one
// is shown at most every `flood_period`: text that replaces a screenful
// faster than that cannot be read, and each such frame costs a screenful of
// glyphs, so a stream of thousands of lines a second costs the same few
// frames however often it is asked to show. A frame held back shows the
// newest text with the first text that comes from `flood_slack` before the
// period's end (the poll's passes come that much early or late), so that a
// stream's frames need no wake-up of their own, and at the latest
// `flood_slack` after it; the first frame after a pause, and every frame
// that only moves rows, is shown at once.
class ConsoleRepaint {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds flood_period{100};
    static constexpr std::chrono::milliseconds flood_slack{5};

    ConsoleRepaint(QAbstractScrollArea& area, const SplitScrollback& split,
                   const ConsolePanes& panes, const ConsoleStyles& styles,
                   std::function<Clock::time_point()> now = Clock::now);

    // The top row the pane at the end is painted from until the next frame.
    RowPosition painted_end_top() const;
    // Shows what was appended since the last frame.
    void repaint_appended();
    // A frame of new rows is held back until its period ends.
    bool frame_held() const { return held_.isActive(); }
    // What shows the held frame when its period ends: by default
    // repaint_appended, for a view that has more to show with it.
    void show_held_by(std::function<void()> show);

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

    // What a pane paints again, and where: right of its rows' ink, shown
    // or to show (`inked`), the pane stays background.
    struct PanePlan {
        QRect area;
        RowPosition old_top;
        RowPosition top;
        QRect inked;
        PaneRepaint plan;
    };

    Layout layout() const;
    PanePlan plan_pane(const QRect& area, RowPosition old_top, RowPosition top,
                       std::uint64_t open_line) const;
    QRect inked(const PanePlan& pane) const;
    void repaint_pane(const PanePlan& pane);

    QAbstractScrollArea& area_;
    const SplitScrollback& split_;
    const ConsolePanes& panes_;
    const ConsoleStyles& styles_;
    std::function<Clock::time_point()> now_;
    std::optional<ShownFrame> shown_;
    std::optional<Clock::time_point> last_whole_;  // the last frame of new rows
    QTimer held_;
};
