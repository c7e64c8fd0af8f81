#pragma once

#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/console/caseless_search.h"
#include "app/console/colour_tag.h"
#include "app/console/console_rows.h"
#include "app/console/console_styles.h"
#include "app/console/row_cache.h"
#include "app/console/row_position.h"
#include "app/console/scrollback.h"
#include "app/console/sgr_colouring.h"
#include "app/console/text_position.h"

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
// and paints only the rows that changed.
//
// At the bottom the view follows every append. Scrolled up, it splits: the
// upper pane stays where the player reads while text arrives, and a lower
// pane keeps showing the newest lines, so the end is always in sight.
// Scrolling back to the bottom closes the split.
class ConsoleView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit ConsoleView(QWidget* parent = nullptr, ScrollbackLimits limits = {});
    ~ConsoleView() override;

    // Appends ASCII text runs at the end. Empty runs add nothing.
    void append_runs(std::span<const ColourRun> runs);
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
    bool frame_pending() const { return frame_due_; }
    const ConsoleStyles& styles() const { return styles_; }

    // Scrolling. The reading position is the top row of the upper pane.
    bool is_split() const { return split_; }
    // The top row of the pane that shows the end (the whole view, unsplit).
    RowPosition end_top() const;
    RowPosition reading_top() const { return split_ ? upper_top_ : end_top(); }
    void scroll_by_rows(std::int64_t rows);
    // By whole pages, as PageUp (negative) and PageDown do.
    void scroll_by_pages(std::int64_t pages);
    void scroll_to_top();
    void follow_end();
    // Opens the split if need be so that the position is in the reading pane.
    void show_position(TextPosition position);

    // The panes, in viewport coordinates; the lower one is empty unsplit.
    QRect reading_area() const;
    QRect end_area() const;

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
    std::optional<TextRange> current_match() const { return current_match_; }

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
    std::optional<std::string> web_address_under(const QPoint& viewport_point) const;

    // For the accessibility interface.
    TextPosition position_at(const QPoint& viewport_point) const;
    std::optional<QRect> character_rect(TextPosition position) const;
    // Characters announced as inserted at most per batch: the newest are
    // announced when a pass brings more.
    static constexpr std::size_t most_announced = std::size_t{64} << 10;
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
    void scrollContentsBy(int dx, int dy) override;

  private:
    enum class SelectBy { character, word, line };

    // What the rows of the viewport are laid out by. Dropped lines change
    // the notice on the first line, so the first line is part of it.
    struct Layout {
        QSize size;
        double point_size = 0;
        bool split = false;
        RowPosition upper_top;
        std::uint64_t first_line = 0;

        bool operator==(const Layout&) const = default;
    };
    // What the viewport shows as of the last frame. A frame that finds the
    // same layout moves the pixels of the pane that shows the end and paints
    // again only the rows that changed; until the next frame that pane keeps
    // its top row, so that paints in between match the pixels moved.
    struct ShownFrame {
        Layout layout;
        RowPosition end_top;
        // Rows from this line's first on may have changed since.
        std::uint64_t open_line = 0;
    };

    void show_appended();
    void show_frame();
    Layout layout() const;
    RowPosition painted_end_top() const;
    void repaint_appended();
    void repaint_pane(const QRect& area, RowPosition old_top, RowPosition top,
                      std::uint64_t open_line);
    void set_point_size(double point_size);
    void relayout();
    void update_scroll_bar();
    void on_scroll_bar_moved(int value);
    void keep_positions_held();
    std::uint64_t view_rows() const;
    std::uint64_t end_rows() const;
    std::int64_t rows_for_reading() const;
    void open_split_at(RowPosition top);
    TextRange unit_at(TextPosition position, SelectBy unit) const;
    void extend_selection_to(const QPoint& viewport_point);
    void auto_scroll();
    void announce_appended();
    void send_accessibility_event(QAccessibleEvent& event);
    bool go_to_match(const std::optional<TextRange>& match);
    TextPosition reading_end() const;
    TextPosition text_end() const;
    void install_shortcuts();
    bool open_link_at(const QMouseEvent& event);
    void show_link_cursor(const QPoint& viewport_point);

    Scrollback text_;
    ConsoleStyles styles_;
    mutable RowCache rows_cache_;
    ConsoleRows rows_;

    ConsoleScrollBar* scroll_bar_;
    bool split_ = false;
    RowPosition upper_top_;
    // Set while the view itself moves the scroll bar.
    bool moving_scroll_bar_ = false;
    int wheel_remainder_ = 0;

    int open_batches_ = 0;
    bool appended_ = false;
    // Appends are shown at most once a frame: text that arrives faster than
    // the screen refreshes costs no paint of its own.
    QTimer frame_timer_;
    bool frame_due_ = false;
    std::uint64_t first_line_shown_ = 0;
    std::optional<ShownFrame> shown_;
    // Where the text not yet announced to screen readers starts.
    TextPosition unannounced_;

    std::optional<TextPosition> selection_anchor_;
    TextPosition selection_head_;
    SelectBy select_by_ = SelectBy::character;
    TextRange anchor_unit_;
    bool dragging_ = false;
    QTimer auto_scroll_timer_;
    QPoint last_drag_point_;
    qint64 last_double_click_ms_ = -1;
    QPoint last_double_click_point_;

    std::optional<CaselessSearch> find_;
    std::optional<TextRange> current_match_;

    ConsoleSaver* saver_ = nullptr;
};
