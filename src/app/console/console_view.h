#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/console/arrival_time.h"
#include "app/console/colour_tag.h"
#include "app/console/console_announcer.h"
#include "app/console/console_keys.h"
#include "app/console/console_links.h"
#include "app/console/console_panes.h"
#include "app/console/console_repaint.h"
#include "app/console/console_rows.h"
#include "app/console/console_scrolling.h"
#include "app/console/console_styles.h"
#include "app/console/console_times.h"
#include "app/console/console_zoom.h"
#include "app/console/find_state.h"
#include "app/console/frame_pacing.h"
#include "app/console/mouse_selection.h"
#include "app/console/row_cache.h"
#include "app/console/row_position.h"
#include "app/console/scrollback.h"
#include "app/console/sgr_colouring.h"
#include "app/console/split_scrollback.h"
#include "app/console/text_position.h"
#include "app/console/text_selection.h"
#include "app/console/wheel_notches.h"

class QAccessibleEvent;
class ConsoleSaver;
class ConsoleScrollBar;
class QUrl;

// The game's scrolling console: read-only, appended to at the end only.
//
// The text lives in a Scrollback and only the rows in sight are laid out and
// painted, so an append costs its length however much is held, and a resize
// costs what is in sight. The scroll bar counts lines. Appends are painted
// at most once a frame (16 ms): a flood costs no paint per line, and a frame
// that brings fewer rows than a pane holds moves the pixels already drawn
// and paints only the rows that changed (ConsoleRepaint); frames that each
// bring more are shown at most every 100 ms while they follow one another.
//
// At the bottom the view follows every append. Scrolled up, it splits
// (SplitScrollback): the upper pane stays where the player reads while text
// arrives, and a lower pane keeps showing the newest lines.
class ConsoleView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit ConsoleView(QWidget* parent = nullptr, ScrollbackLimits limits = {});
    ~ConsoleView() override;

    // Appends ASCII text runs at the end. Empty runs add nothing.
    void append_runs(std::span<const ColourRun> runs);
    // The time each line arrived at is read from this, once a batch; tests
    // put their own here. By default the local wall clock.
    std::function<ArrivalTime()> arrival_clock;
    static std::function<ArrivalTime()> local_wall_clock();
    void append_text(std::string_view text, ColourTag tag);
    // Shows the end, which is always in sight once the appends are shown;
    // within a batch, when the batch closes.
    void scroll_to_end();

    // Appends made while a batch is open are shown together when it closes
    // (painted with the next frame) and announced to screen readers once:
    // one batch per poll pass.
    class Batch {
      public:
        explicit Batch(ConsoleView& view);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        ConsoleView& view_;
    };

    const Scrollback& scrollback() const { return text_; }
    // Appends not shown yet; they are within a frame (16 ms).
    bool frame_pending() const { return frames_.frame_pending() || repaint_.frame_held(); }
    const ConsoleStyles& styles() const { return styles_; }

    // Scrolling. The reading position is the top row of the upper pane.
    bool is_split() const { return split_.is_split(); }
    // The top row of the pane that shows the end (the whole view, unsplit).
    RowPosition end_top() const { return panes_.end_top(); }
    RowPosition reading_top() const { return panes_.reading_top(); }
    void scroll_by_rows(std::int64_t rows);
    // By whole pages, as PageUp (negative) and PageDown do.
    void scroll_by_pages(std::int64_t pages);
    void scroll_to_top();
    void follow_end();
    // Opens the split if need be so that the position is in the reading pane.
    void show_position(TextPosition position);

    // The panes, in viewport coordinates; the lower one is empty unsplit.
    QRect reading_area() const { return panes_.reading_area(); }
    QRect end_area() const { return panes_.end_area(); }

    // Selection; copying gives exactly the characters received, LF between
    // lines.
    std::optional<TextRange> selection() const;
    void select(TextRange range);
    void select_all();
    void clear_selection();
    std::string selected_text() const;
    void copy() const;

    // Find: every match in sight is highlighted; find_next and
    // find_previous go to the next match after or before the current one
    // (or the reading position), wrapping around, and show it.
    // Setting the text goes to the nearest match at or above the end of
    // the reading pane; false when there is none.
    bool set_find_text(std::string_view needle);
    bool find_next();
    bool find_previous();
    std::optional<TextRange> current_match() const { return find_.current_match(); }

    // "Show Times": each line's time of arrival before it, for the session.
    bool times_shown() const { return times_.shown(); }
    void set_times_shown(bool shown);
    void toggle_times() { set_times_shown(!times_shown()); }
    // A line's time, as its tooltip gives it, for the line under a point of
    // the viewport; none below the last line.
    std::optional<std::string> arrival_under(const QPoint& viewport_point) const;

    // The console's font size for the session; the debug style keeps its
    // share of it.
    void zoom_in();
    void zoom_out();
    void reset_zoom();

    // Where screen readers get their events; tests put their own function
    // here. By default events go to Qt's accessibility while it is active.
    std::function<void(QAccessibleEvent& event)> accessibility_events;

    // Saving (Ctrl+S, "Save As..."): asks where, then writes the whole
    // console there off the UI thread (ConsoleSaver).
    void save_as();
    ConsoleSaver& saver();

    // Ctrl+click on an http or https address opens it with this; tests put
    // their own function here. By default the desktop's browser.
    std::function<void(const QUrl& url)> open_url;
    // The address under a point of the viewport, if any.
    std::optional<std::string> web_address_under(const QPoint& viewport_point) const {
        return links_.address_under(viewport_point);
    }

    // For the accessibility interface.
    TextPosition position_at(const QPoint& viewport_point) const {
        return panes_.position_at(viewport_point);
    }
    std::optional<QRect> character_rect(TextPosition position) const {
        return panes_.character_rect(position);
    }
    // What screen readers see: the newest text, within ConsoleAnnouncer's
    // limits. Asked for while events have no listener, it is built as the
    // text stands and let go at the next batch.
    const AccessibleTextWindow& accessible_text() { return announcer_.window(); }
    std::size_t accessible_text_bytes() const { return announcer_.held_bytes(); }
    static constexpr std::size_t most_accessible = ConsoleAnnouncer::window_units;
    static constexpr std::size_t most_announced = ConsoleAnnouncer::announced_units;
    // Rows the console keeps in sight however small the window gets.
    static constexpr int rows_kept = 3;

    QSize minimumSizeHint() const override;

  signals:
    // "Find..." in the context menu: the find bar is not the console's.
    void find_requested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void show_appended();
    ArrivalTime arrival_now();
    void show_frame();
    void restyle();
    void relayout();
    void keep_positions_held();
    bool go_to_match(const std::optional<TextRange>& match);

    Scrollback text_;
    ConsoleStyles styles_;
    mutable RowCache rows_cache_;
    ConsoleRows rows_;

    ConsoleScrollBar* scroll_bar_;
    SplitScrollback split_;
    ConsoleTimes times_{rows_, styles_};
    ConsolePanes panes_{*this, split_, rows_, styles_, times_};
    ConsoleRepaint repaint_{*this, split_, panes_, styles_};
    ConsoleScrolling scrolling_{*this, *scroll_bar_, split_, panes_, rows_};
    ConsoleLinks links_{*this, text_, panes_};
    WheelNotches wheel_notches_;
    ConsoleKeys keys_{*this};
    ConsoleZoom zoom_{styles_, [this] { restyle(); }};

    FramePacing frames_{[this] { show_frame(); }};
    // Read at the batch's first append.
    std::optional<ArrivalTime> batch_arrival_;
    std::uint64_t first_line_shown_ = 0;
    ConsoleAnnouncer announcer_{*this, accessibility_events, text_, most_accessible,
                                most_announced};

    TextSelection selection_{text_};
    MouseSelection mouse_selection_{*this, selection_};

    FindState find_{text_};

    ConsoleSaver* saver_ = nullptr;
};
