#include "app/console/console_view.h"

#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <cmath>

#include "app/console/console_accessible.h"
#include "app/console/console_scroll_bar.h"
#include "app/console/pane_repaint.h"
#include "app/theme.h"

namespace {

const QColor separator_colour("#444444");
constexpr int separator_height = 3;
// Views lower than this do not split: each pane would be too small to read.
constexpr std::uint64_t fewest_rows_to_split = 6;
constexpr std::chrono::milliseconds auto_scroll_period{50};
constexpr std::chrono::milliseconds frame_period{16};

// Qt hands a fill of many pixel rows to a pool of threads; waking them costs
// more than a strip of the console takes to fill on the spot.
constexpr int strip_height = 64;

void fill_in_strips(QPainter& painter, const QRect& area, const QColor& colour) {
    for (int top = area.top(); top <= area.bottom(); top += strip_height) {
        painter.fillRect(
            QRect(area.left(), top, area.width(), std::min(strip_height, area.bottom() + 1 - top)),
            colour);
    }
}

}  // namespace

ConsoleView::ConsoleView(QWidget* parent, ScrollbackLimits limits)
    : QAbstractScrollArea(parent),
      text_(limits),
      rows_(text_, rows_cache_, styles_),
      scroll_bar_(new ConsoleScrollBar(this)) {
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
    auto_scroll_timer_.setInterval(auto_scroll_period);
    connect(&auto_scroll_timer_, &QTimer::timeout, this, [this] { auto_scroll(); });
    frame_timer_.setSingleShot(true);
    frame_timer_.setInterval(frame_period);
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        if (frame_due_) {
            show_frame();
        }
    });
    install_shortcuts();
    relayout();
}

ConsoleView::~ConsoleView() = default;

void ConsoleView::install_shortcuts() {
    const auto bind = [this](const QList<QKeySequence>& keys, void (ConsoleView::*action)()) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        // Wherever the focus is in the window, as in a terminal.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    QList<QKeySequence> zoom_in_keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // Plus needs Shift on many layouts; '=' shares its key.
    const QKeySequence equal_key(Qt::CTRL | Qt::Key_Equal);
    if (!zoom_in_keys.contains(equal_key)) {
        zoom_in_keys.append(equal_key);
    }
    bind(zoom_in_keys, &ConsoleView::zoom_in);
    bind(QKeySequence::keyBindings(QKeySequence::ZoomOut), &ConsoleView::zoom_out);
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, &ConsoleView::reset_zoom);
    bind(QKeySequence::keyBindings(QKeySequence::Save), &ConsoleView::save_as);
}

// Appending

void ConsoleView::append_runs(std::span<const ColourRun> runs) {
    const std::uint64_t open_line = text_.last_line();
    bool added = false;
    for (const ColourRun& run : runs) {
        if (!run.text.empty()) {
            text_.append(run.text, run.tag, run.rgb);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    rows_cache_.grown(open_line);
    appended_ = true;
    if (open_batches_ == 0) {
        show_appended();
    }
}

void ConsoleView::append_text(std::string_view text, ColourTag tag) {
    const ColourRun run{tag, text};
    append_runs(std::span(&run, 1));
}

void ConsoleView::scroll_to_end() {
    if (open_batches_ == 0) {
        show_appended();
    }
}

ConsoleView::Batch::Batch(ConsoleView& view) : view_(view) {
    ++view_.open_batches_;
}

ConsoleView::Batch::~Batch() {
    if (--view_.open_batches_ == 0) {
        view_.show_appended();
    }
}

void ConsoleView::show_appended() {
    if (!appended_) {
        return;
    }
    appended_ = false;
    if (text_.first_line() != first_line_shown_) {
        first_line_shown_ = text_.first_line();
        rows_cache_.clear();
        keep_positions_held();
    }
    if (frame_timer_.isActive()) {
        frame_due_ = true;
    } else {
        show_frame();
    }
    announce_appended();
}

// Nothing is laid out here but the rows that moved into sight: the scroll
// bar needs the rows of the last screen only, and painting lays out what is
// in sight.
void ConsoleView::show_frame() {
    frame_due_ = false;
    update_scroll_bar();
    repaint_appended();
    frame_timer_.start();
}

ConsoleView::Layout ConsoleView::layout() const {
    return {viewport()->size(), styles_.point_size(), split_, split_ ? upper_top_ : RowPosition{},
            text_.first_line()};
}

RowPosition ConsoleView::painted_end_top() const {
    return shown_ && shown_->layout == layout() ? shown_->end_top : end_top();
}

void ConsoleView::repaint_appended() {
    const ShownFrame now{layout(), end_top(), text_.last_line()};
    if (!shown_ || shown_->layout != now.layout) {
        viewport()->update();
    } else if (split_ && end_rows() > 0) {
        repaint_pane(reading_area(), upper_top_, upper_top_, shown_->open_line);
        repaint_pane(end_area(), shown_->end_top, now.end_top, shown_->open_line);
    } else if (split_) {
        repaint_pane(viewport()->rect(), upper_top_, upper_top_, shown_->open_line);
    } else {
        repaint_pane(viewport()->rect(), shown_->end_top, now.end_top, shown_->open_line);
    }
    shown_ = now;
}

void ConsoleView::repaint_pane(const QRect& area, RowPosition old_top, RowPosition top,
                               std::uint64_t open_line) {
    const int height = styles_.row_height();
    const auto pane_rows = static_cast<std::uint64_t>((area.height() + height - 1) / height);
    const RowSpan lines = rows_.span();
    const RowPosition changed{open_line, 0};
    const std::uint64_t first_changed =
        top >= changed ? 0 : rows_between(lines, top, changed, pane_rows).value_or(pane_rows);
    const PaneRepaint plan =
        PaneRepaint::plan(pane_rows, rows_between(lines, old_top, top, pane_rows), first_changed);
    // Under a fractional scale rows do not start on whole device pixels:
    // pixels moved would not line up with rows drawn afresh.
    const qreal scale = viewport()->devicePixelRatioF();
    if (plan.first_row == 0 || (plan.scroll_rows > 0 && scale != std::floor(scale))) {
        viewport()->update(area);
        return;
    }
    if (plan.scroll_rows > 0) {
        viewport()->scroll(0, -static_cast<int>(plan.scroll_rows) * height, area);
    }
    if (plan.first_row < pane_rows) {
        viewport()->update(area.adjusted(0, static_cast<int>(plan.first_row) * height, 0, 0));
    }
}

// Old lines were dropped: what pointed into them points to the first line.
void ConsoleView::keep_positions_held() {
    const TextPosition first{text_.first_line(), 0};
    if (upper_top_.line < first.line) {
        upper_top_ = {first.line, 0};
    }
    if (selection_anchor_) {
        selection_anchor_ = std::max(*selection_anchor_, first);
        selection_head_ = std::max(selection_head_, first);
        anchor_unit_ = {std::max(anchor_unit_.begin, first), std::max(anchor_unit_.end, first)};
    }
    if (current_match_ && current_match_->begin < first) {
        current_match_.reset();
    }
}

// Accessibility

void ConsoleView::send_accessibility_event(QAccessibleEvent& event) {
    if (accessibility_events) {
        accessibility_events(event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

void ConsoleView::announce_appended() {
    const TextPosition end = text_end();
    if (accessibility_events || QAccessible::isActive()) {
        // In UTF-16 code units, as screen readers count.
        const std::uint64_t to = text_.unit_size();
        const std::uint64_t from = std::max(text_.unit_offset_of(unannounced_),
                                            to - std::min<std::uint64_t>(to, most_announced));
        if (from < to) {
            const std::string inserted = text_.text_between(text_.position_at_unit(from), end);
            QAccessibleTextInsertEvent event(
                this, static_cast<int>(from),
                QString::fromUtf8(inserted.data(), static_cast<qsizetype>(inserted.size())));
            send_accessibility_event(event);
        }
    }
    unannounced_ = end;
}

// Layout

TextPosition ConsoleView::text_end() const {
    return {text_.last_line(), text_.line_length(text_.last_line())};
}

std::uint64_t ConsoleView::view_rows() const {
    return std::max(1, viewport()->height() / styles_.row_height());
}

std::uint64_t ConsoleView::end_rows() const {
    if (!split_) {
        return view_rows();
    }
    return view_rows() >= fewest_rows_to_split ? view_rows() / 3 : 0;
}

QRect ConsoleView::end_area() const {
    if (!split_) {
        return {};
    }
    const int height = static_cast<int>(end_rows()) * styles_.row_height();
    return {0, viewport()->height() - height, viewport()->width(), height};
}

QRect ConsoleView::reading_area() const {
    if (!split_ || end_rows() == 0) {
        return viewport()->rect();
    }
    return {0, 0, viewport()->width(), end_area().top() - separator_height};
}

std::int64_t ConsoleView::rows_for_reading() const {
    return std::max(1, reading_area().height() / styles_.row_height());
}

RowPosition ConsoleView::end_top() const {
    return top_showing_end(rows_.span(), end_rows());
}

void ConsoleView::relayout() {
    rows_cache_.set_metrics(
        styles_.wrap_metrics(std::max(1, viewport()->width() - 2 * ConsoleRows::margin)));
    update_scroll_bar();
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

void ConsoleView::set_point_size(double point_size) {
    point_size = std::clamp(point_size, ConsoleStyles::smallest_point_size,
                            ConsoleStyles::largest_point_size);
    if (point_size == styles_.point_size()) {
        return;
    }
    styles_ = ConsoleStyles(point_size);
    setFont(styles_.console_font());
    relayout();
}

void ConsoleView::zoom_in() {
    set_point_size(styles_.point_size() + 1);
}

void ConsoleView::zoom_out() {
    set_point_size(styles_.point_size() - 1);
}

void ConsoleView::reset_zoom() {
    set_point_size(ConsoleStyles::default_point_size);
}

// Painting

// Paints only the rows that meet the paint event's rectangle.
void ConsoleView::paintEvent(QPaintEvent* event) {
    const QRect dirty = event->rect();
    QPainter painter(viewport());
    fill_in_strips(painter, dirty, palette().color(QPalette::Base));
    const Highlights marks{selection(), find_ ? &*find_ : nullptr, current_match_};
    if (!split_ || end_rows() == 0) {
        rows_.paint(painter, viewport()->rect(), split_ ? upper_top_ : painted_end_top(), marks,
                    dirty);
        return;
    }
    const QRect reading = reading_area();
    const QRect end = end_area();
    painter.save();
    painter.setClipRect(reading);
    rows_.paint(painter, reading, upper_top_, marks, dirty);
    painter.restore();
    painter.fillRect(QRect(0, reading.bottom() + 1, reading.width(), separator_height),
                     separator_colour);
    painter.setClipRect(end);
    rows_.paint(painter, end, painted_end_top(), marks, dirty);
}

TextPosition ConsoleView::position_at(const QPoint& viewport_point) const {
    if (split_ && end_rows() > 0 && viewport_point.y() >= end_area().top()) {
        return rows_.position_at(viewport_point, end_area(), end_top());
    }
    return rows_.position_at(viewport_point, reading_area(), reading_top());
}

std::optional<QRect> ConsoleView::character_rect(TextPosition position) const {
    if (auto rect = rows_.character_rect(position, reading_area(), reading_top())) {
        return rect;
    }
    if (split_ && end_rows() > 0) {
        return rows_.character_rect(position, end_area(), end_top());
    }
    return std::nullopt;
}
