#include "app/console/console_view.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/console/console_accessible.h"
#include "app/console/console_scroll_bar.h"
#include "app/theme.h"

ConsoleView::ConsoleView(QWidget* parent, ScrollbackLimits limits)
    : QAbstractScrollArea(parent),
      text_(limits),
      rows_(text_, rows_cache_, styles_),
      scroll_bar_(new ConsoleScrollBar(this)) {
    arrival_clock = local_wall_clock();
    install_console_accessibility();
    setVerticalScrollBar(scroll_bar_);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setFont(styles_.console_font());
    // Black and white inside; the scroll bar keeps the theme's colours.
    QPalette colours = theme_palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
    viewport()->setCursor(Qt::IBeamCursor);
    // A pointing hand over web addresses.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    keys_.install_shortcuts();
    repaint_.show_held_by([this] { show_frame(); });
    relayout();
}

ConsoleView::~ConsoleView() = default;

// Appending

void ConsoleView::append_runs(std::span<const ColourRun> runs) {
    const std::uint64_t open_line = text_.last_line();
    bool added = false;
    for (const ColourRun& run : runs) {
        if (!run.text.empty()) {
            if (!added) {
                text_.set_arrival_time(arrival_now());
            }
            text_.append(run.text, run.tag, run.rgb);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    rows_cache_.grown(open_line);
    frames_.appended();
    if (!frames_.in_batch()) {
        show_appended();
    }
}

void ConsoleView::append_text(std::string_view text, ColourTag tag) {
    const ColourRun run{tag, text};
    append_runs(std::span(&run, 1));
}

void ConsoleView::scroll_to_end() {
    if (!frames_.in_batch()) {
        show_appended();
    }
}

ConsoleView::Batch::Batch(ConsoleView& view) : view_(view) {
    view_.frames_.open_batch();
}

ConsoleView::Batch::~Batch() {
    if (view_.frames_.close_batch()) {
        view_.batch_arrival_.reset();
        view_.show_appended();
    }
}

// A batch's lines arrived within one poll pass: one reading of the clock
// serves them all.
ArrivalTime ConsoleView::arrival_now() {
    if (!frames_.in_batch()) {
        return arrival_clock();
    }
    if (!batch_arrival_) {
        batch_arrival_ = arrival_clock();
    }
    return *batch_arrival_;
}

void ConsoleView::show_appended() {
    if (!frames_.take_appended()) {
        return;
    }
    if (text_.first_line() != first_line_shown_) {
        first_line_shown_ = text_.first_line();
        rows_cache_.clear();
        keep_positions_held();
    }
    frames_.request_frame();
    announcer_.announce_appended();
}

// Nothing is laid out here but the rows that moved into sight: the scroll
// bar needs the rows of the last screen only, and painting lays out what is
// in sight. While a flood's frame is held back, the bar waits with it.
void ConsoleView::show_frame() {
    repaint_.repaint_appended();
    if (!repaint_.frame_held()) {
        scrolling_.update_bar();
    }
}

// Old lines were dropped: what pointed into them points to the first line.
void ConsoleView::keep_positions_held() {
    const std::uint64_t first = text_.first_line();
    split_.keep_from(first);
    selection_.keep_from(first);
    find_.keep_from(first);
}

// Layout

void ConsoleView::relayout() {
    rows_cache_.set_metrics(styles_.wrap_metrics(
        std::max(1, viewport()->width() - 2 * ConsoleRows::margin - times_.width())));
    scrolling_.update_bar();
    viewport()->update();
}

QSize ConsoleView::minimumSizeHint() const {
    const QSize scroll_area = QAbstractScrollArea::minimumSizeHint();
    const int frame = 2 * frameWidth();
    return {scroll_area.width(),
            std::max(scroll_area.height(), rows_kept * styles_.row_height() + frame)};
}

void ConsoleView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Zoom

void ConsoleView::zoom_in() {
    zoom_.zoom_by(1);
}

void ConsoleView::zoom_out() {
    zoom_.zoom_by(-1);
}

void ConsoleView::reset_zoom() {
    zoom_.reset();
}

void ConsoleView::restyle() {
    setFont(styles_.console_font());
    relayout();
}

// Painting

// Paints only the rows that meet the paint event's rectangle.
void ConsoleView::paintEvent(QPaintEvent* event) {
    const QRect dirty = event->rect();
    QPainter painter(viewport());
    panes_.paint(painter, {selection(), find_.search(), find_.current_match()}, dirty,
                 repaint_.painted_end_top());
}
