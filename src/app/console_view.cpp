/*
 * Shows a growing coloured text and lets the user scroll, select, copy, zoom and search it.
 * Appended runs go into text_, which rows_ and rows_cache_ wrap into rows; show_appended() and
 * show_frame() then move the scroll bar and repaint, at a limited rate while text pours in.
 * Unsplit, the view follows the end; with split_ set it shows older rows from upper_top_ on, above
 * a pane that still shows the end. The selection, the current match and upper_top_ name lines by
 * number, so they are adjusted when old lines are dropped.
 */
#include "app/console_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>

#include "app/console_accessible.h"
#include "app/scrollback_find.h"
#include "app/theme.h"
#include "app/word_bounds.h"

namespace {

const QColor separator_colour("#444444");
constexpr int separator_height = 3;
// Views lower than this do not split: each pane would be too small to read.
constexpr std::uint64_t fewest_rows_to_split = 6;
constexpr int wheel_notch = 120;
constexpr std::chrono::milliseconds auto_scroll_period{50};
constexpr std::chrono::milliseconds frame_period{16};

// Qt hands a fill of many pixel rows to a pool of threads; waking them costs
// more than a strip of the console takes to fill on the spot.
constexpr int strip_height = 64;

// The last strip is cut to what is left: a height of 150 fills as 64, 64 and 22. QRect::bottom()
// is the last row inside the area, hence the + 1.
void fill_in_strips(QPainter& painter, const QRect& area, const QColor& colour) {
    for (int top = area.top(); top <= area.bottom(); top += strip_height) {
        painter.fillRect(
            QRect(area.left(), top, area.width(), std::min(strip_height, area.bottom() + 1 - top)),
            colour);
    }
}

}  // namespace

ConsoleView::ConsoleView(QWidget* parent, ScrollbackLimits limits)
    : QAbstractScrollArea(parent), text_(limits), rows_(text_, rows_cache_, styles_) {
    install_console_accessibility();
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
    // Qt no longer clears the viewport before a paint, so paintEvent() has to fill all of it
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    auto_scroll_timer_.setInterval(auto_scroll_period);
    connect(&auto_scroll_timer_, &QTimer::timeout, this, [this] { auto_scroll(); });
    frame_timer_.setSingleShot(true);
    frame_timer_.setInterval(frame_period);
    // Text that came during the period is shown when it ends. show_frame() starts the timer again,
    // so steady output gets one frame per period; with nothing due the timer rests, and the next
    // text shows at once.
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        if (frame_due_) {
            show_frame();
        }
    });
    install_shortcuts();
    // Gives the cache its first wrap width and the scroll bar its range; resizing and zooming do
    // so again later.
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
    // Added only if the platform's own bindings lack it, so that the key is not listed twice.
    if (!zoom_in_keys.contains(equal_key)) {
        zoom_in_keys.append(equal_key);
    }
    bind(zoom_in_keys, &ConsoleView::zoom_in);
    bind(QKeySequence::keyBindings(QKeySequence::ZoomOut), &ConsoleView::zoom_out);
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, &ConsoleView::reset_zoom);
}

// Appending

void ConsoleView::append_runs(std::span<const ColourRun> runs) {
    // Appended text may continue the last line, whose cached rows are then out of date. It is read
    // before the loop because appending can move last_line() on.
    const std::uint64_t open_line = text_.last_line();
    bool added = false;
    for (const ColourRun& run : runs) {
        // Empty runs do not count as added, so a call with nothing but them causes no repaint and
        // no announcement.
        if (!run.text.empty()) {
            text_.append(run.text, run.tag);
            added = true;
        }
    }
    if (!added) {
        return;
    }
    rows_cache_.grown(open_line);
    appended_ = true;
    // Inside a batch appended_ just stays set, and the end of the outermost batch shows everything
    // at once.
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

// Batches nest by counting: only the destructor that brings the count back to 0 shows the text.
// The view must outlive its batches.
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
    // Old lines have gone. The positions held are moved before anything is laid out or painted
    // from them, as they may name lines that text_ no longer has.
    if (text_.first_line() != first_line_shown_) {
        first_line_shown_ = text_.first_line();
        rows_cache_.clear();
        keep_positions_held();
    }
    // A frame was shown less than a period ago: the timer will show this text together with
    // whatever else arrives until then. The announcement below does not wait for it.
    if (frame_timer_.isActive()) {
        frame_due_ = true;
    } else {
        show_frame();
    }
    announce_appended();
}

// Nothing is laid out here: the scroll bar needs the rows of the last
// screen only, and painting lays out what is in sight.
void ConsoleView::show_frame() {
    frame_due_ = false;
    update_scroll_bar();
    viewport()->update();
    // Opens the period in which show_appended() only marks a frame as due.
    frame_timer_.start();
}

// Old lines were dropped: what pointed into them points to the first line.
void ConsoleView::keep_positions_held() {
    const TextPosition first{text_.first_line(), 0};
    if (upper_top_.line < first.line) {
        upper_top_ = {first.line, 0};
    }
    // Ends that were both in dropped lines meet at the first line, which leaves nothing selected.
    // The unit first clicked moves along, so that a drag under way can go on.
    if (selection_anchor_) {
        selection_anchor_ = std::max(*selection_anchor_, first);
        selection_head_ = std::max(selection_head_, first);
        anchor_unit_ = {std::max(anchor_unit_.begin, first), std::max(anchor_unit_.end, first)};
    }
    // A match is let go rather than moved, since a cut range would no longer hold the text
    // searched for. The next search then starts from what is in sight.
    if (current_match_ && current_match_->begin < first) {
        current_match_.reset();
    }
}

// Accessibility

void ConsoleView::send_accessibility_event(QAccessibleEvent& event) {
    // When set, this callback takes the events in place of Qt, and announce_appended() then builds
    // them even if no accessibility client is active.
    if (accessibility_events) {
        accessibility_events(event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

void ConsoleView::announce_appended() {
    const TextPosition end = text_end();
    if (accessibility_events || QAccessible::isActive()) {
        // Announces from where the last announcement ended, but no more than the last
        // most_announced characters: with a limit of 1000, growing from 200 to 5000 announces 4000
        // to 5000. The inner min keeps the unsigned subtraction from wrapping while the text is
        // shorter than the limit.
        const std::uint64_t to = text_.size();
        const std::uint64_t from = std::max(text_.offset_of(unannounced_),
                                            to - std::min<std::uint64_t>(to, most_announced));
        if (from < to) {
            const std::string inserted = text_.text_between(from, to);
            QAccessibleTextInsertEvent event(
                this, static_cast<int>(from),
                QString::fromLatin1(inserted.data(), static_cast<qsizetype>(inserted.size())));
            send_accessibility_event(event);
        }
    }
    // Moves on even when nobody listens, so that a client that starts later is told of new text
    // only, not of the backlog.
    unannounced_ = end;
}

// Layout and scrolling

TextPosition ConsoleView::text_end() const {
    return {text_.last_line(), text_.line_length(text_.last_line())};
}

// Whole rows only: 100 pixels at 18 a row make 5. It is at least 1, even in a viewport lower than
// one row.
std::uint64_t ConsoleView::view_rows() const {
    return std::max(1, viewport()->height() / styles_.row_height());
}

// The rows of the pane that shows the end: the whole view when unsplit, a third of it when split.
// Of 20 rows it takes 6; a view of 5 gets 0, and then the older rows fill the view with no second
// pane.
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

// Gets what the end pane and the separator leave, odd pixels included. At 365 pixels and 18 a row
// the view has 20 rows, the end pane takes 6 of them or 108 pixels, and the separator 3, which
// leaves 254 pixels or 14 whole rows for reading.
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

// Has to run after any change of width or font, since both decide where lines wrap. The width is
// kept at 1 or more for a view narrower than its two margins.
void ConsoleView::relayout() {
    rows_cache_.set_metrics(
        styles_.wrap_metrics(std::max(1, viewport()->width() - 2 * ConsoleRows::margin)));
    update_scroll_bar();
    viewport()->update();
}

void ConsoleView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The bar counts lines: its end is the top line of a whole view that shows
// the end, and reaching it closes the split.
void ConsoleView::update_scroll_bar() {
    const std::uint64_t first = text_.first_line();
    const int maximum = static_cast<int>(top_showing_end(rows_.span(), view_rows()).line - first);
    const int value =
        split_ ? std::min(maximum, static_cast<int>(upper_top_.line - first)) : maximum;
    QScrollBar* bar = verticalScrollBar();
    // Changing the range or value makes Qt call scrollContentsBy(). The flag keeps that from being
    // taken for a move by the user, which would open or close the split and come back here.
    moving_scroll_bar_ = true;
    bar->setRange(0, maximum);
    bar->setPageStep(static_cast<int>(view_rows()));
    bar->setValue(value);
    moving_scroll_bar_ = false;
}

// Qt calls this when a scroll bar moves. The distances go unused, because the view is painted anew
// from the bar's value instead of shifting its pixels.
void ConsoleView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (!moving_scroll_bar_) {
        on_scroll_bar_moved(verticalScrollBar()->value());
    }
}

void ConsoleView::on_scroll_bar_moved(int value) {
    if (value >= verticalScrollBar()->maximum()) {
        follow_end();
    } else {
        open_split_at({text_.first_line() + static_cast<std::uint64_t>(value), 0});
    }
}

void ConsoleView::follow_end() {
    // Set before update_scroll_bar(), which reads it to choose between the maximum and the line of
    // upper_top_.
    split_ = false;
    update_scroll_bar();
    viewport()->update();
}

void ConsoleView::open_split_at(RowPosition top) {
    split_ = true;
    upper_top_ = top;
    update_scroll_bar();
    viewport()->update();
}

void ConsoleView::scroll_by_rows(std::int64_t rows) {
    const RowSpan lines = rows_.span();
    // The top row of an unsplit view, which is where a move starts from when there is no split.
    // One row up from it opens the split; coming down to it again closes it.
    const RowPosition bottom = top_showing_end(lines, view_rows());
    const RowPosition to = moved_by_rows(lines, split_ ? upper_top_ : bottom, rows);
    if (to >= bottom) {
        follow_end();
    } else {
        open_split_at(to);
    }
}

void ConsoleView::scroll_to_top() {
    // Text that fits the view already shows its first row, so no split opens for it.
    if (top_showing_end(rows_.span(), view_rows()) > RowPosition{text_.first_line(), 0}) {
        open_split_at({text_.first_line(), 0});
    }
}

void ConsoleView::show_position(TextPosition position) {
    const RowSpan lines = rows_.span();
    const RowPosition row = rows_.row_of(position);
    // When unsplit, end_top() is the top of the whole view, so this covers all that is in sight.
    if (row >= end_top()) {
        return;  // in the pane that shows the end
    }
    // Taken before a split opens, so an unsplit view counts in full: of 20 rows, 6 go above the
    // target, which still falls within the 14 or so that the reading pane is left with.
    const std::int64_t reading_rows = rows_for_reading();
    if (split_ && row >= upper_top_ && row <= moved_by_rows(lines, upper_top_, reading_rows - 1)) {
        return;
    }
    // With a third of the pane above it, for context.
    const RowPosition top = moved_by_rows(lines, row, -reading_rows / 3);
    // The target is then among the last view_rows() rows, and following the end shows it without a
    // split.
    if (top >= top_showing_end(lines, view_rows())) {
        follow_end();
    } else {
        open_split_at(top);
    }
}

void ConsoleView::wheelEvent(QWheelEvent* event) {
    // Touchpads send fractions of a notch: they add up.
    wheel_remainder_ += event->angleDelta().y();
    // Division truncates toward zero, so both directions behave alike: 150 gives 1 notch and keeps
    // 30, -150 gives -1 and keeps -30. Scrolling and zooming draw on the same remainder.
    const int notches = wheel_remainder_ / wheel_notch;
    wheel_remainder_ -= notches * wheel_notch;
    if (event->modifiers() & Qt::ControlModifier) {
        set_point_size(styles_.point_size() + notches);
    } else if (notches != 0) {
        // Turning up gives a positive delta but goes to earlier rows, hence the minus.
        scroll_by_rows(-std::int64_t{notches} * QApplication::wheelScrollLines());
    }
    event->accept();
}

void ConsoleView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        select_all();
        return;
    }
    // A page keeps one row of the last in sight.
    const std::int64_t page = std::max<std::int64_t>(rows_for_reading() - 1, 1);
    switch (event->key()) {
        case Qt::Key_PageUp:
            scroll_by_rows(-page);
            return;
        case Qt::Key_PageDown:
            scroll_by_rows(page);
            return;
        case Qt::Key_Up:
            scroll_by_rows(-1);
            return;
        case Qt::Key_Down:
            scroll_by_rows(1);
            return;
        case Qt::Key_Home:
            scroll_to_top();
            return;
        case Qt::Key_End:
            follow_end();
            return;
        default:
            // An ignored key goes on to the parent widget.
            event->ignore();
    }
}

// Zoom

void ConsoleView::set_point_size(double point_size) {
    // Clamped before the comparison, so that zooming on at either limit does not lay the text out
    // again for nothing.
    point_size = std::clamp(point_size, ConsoleStyles::smallest_point_size,
                            ConsoleStyles::largest_point_size);
    if (point_size == styles_.point_size()) {
        return;
    }
    // Replaced before relayout(), which takes the wrap width and the row height from it.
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

void ConsoleView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    fill_in_strips(painter, viewport()->rect(), palette().color(QPalette::Base));
    const Highlights marks{selection(), find_ ? &*find_ : nullptr, current_match_};
    if (!split_ || end_rows() == 0) {
        rows_.paint(painter, viewport()->rect(), reading_top(), marks);
        return;
    }
    const QRect reading = reading_area();
    const QRect end = end_area();
    painter.save();
    painter.setClipRect(reading);
    rows_.paint(painter, reading, upper_top_, marks);
    // Lifts the clip, which would otherwise hide the separator just below the reading pane.
    painter.restore();
    painter.fillRect(QRect(0, reading.bottom() + 1, reading.width(), separator_height),
                     separator_colour);
    painter.setClipRect(end);
    rows_.paint(painter, end, end_top(), marks);
}

TextPosition ConsoleView::position_at(const QPoint& viewport_point) const {
    // Points on the separator or above the view go to the reading pane, and points below the view
    // to the end pane while there is one. A drag that leaves the view therefore still gets a
    // position.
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

// Selection

std::optional<TextRange> ConsoleView::selection() const {
    // A plain click leaves anchor and head on the same spot: nothing is selected, yet the anchor
    // is there for a later Shift+click.
    if (!selection_anchor_ || *selection_anchor_ == selection_head_) {
        return std::nullopt;
    }
    return TextRange{std::min(*selection_anchor_, selection_head_),
                     std::max(*selection_anchor_, selection_head_)};
}

// Leaves anchor_unit_ alone, so a handler that begins a drag sets that itself.
void ConsoleView::select(TextRange range) {
    selection_anchor_ = range.begin;
    selection_head_ = range.end;
    viewport()->update();
}

void ConsoleView::select_all() {
    select({{text_.first_line(), 0}, text_end()});
}

void ConsoleView::clear_selection() {
    // The anchor alone tells that there is a selection, so the head may keep its old value.
    selection_anchor_.reset();
    viewport()->update();
}

std::string ConsoleView::selected_text() const {
    const std::optional<TextRange> range = selection();
    return range ? text_.text_between(range->begin, range->end) : std::string();
}

void ConsoleView::copy() const {
    if (selection()) {
        const std::string text = selected_text();
        // Latin-1 turns each byte into one character, so the text keeps its length.
        QApplication::clipboard()->setText(
            QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
}

// The range a click or drag step takes in at a position. A word past the end of its line is the
// empty range there. A line reaches to column 0 of the next, so that its line break is copied too,
// except for the last line, which ends with the text.
TextRange ConsoleView::unit_at(TextPosition position, SelectBy unit) const {
    switch (unit) {
        case SelectBy::word: {
            const auto [begin, end] = word_bounds(text_.line(position.line).text, position.column);
            return {{position.line, begin}, {position.line, end}};
        }
        case SelectBy::line: {
            const TextPosition begin{position.line, 0};
            if (position.line < text_.last_line()) {
                return {begin, {position.line + 1, 0}};
            }
            return {begin, text_end()};
        }
        case SelectBy::character:
            break;
    }
    return {position, position};
}

void ConsoleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const TextPosition at = position_at(event->position().toPoint());
    // Qt reports a third click as a plain press after the double click. It counts as one if it
    // comes within the double-click interval and nearly on the same spot.
    const bool third_click =
        last_double_click_ms_ >= 0 &&
        static_cast<qint64>(event->timestamp()) - last_double_click_ms_ <
            QApplication::doubleClickInterval() &&
        (event->position().toPoint() - last_double_click_point_).manhattanLength() <
            QApplication::startDragDistance();
    if (third_click) {
        select_by_ = SelectBy::line;
        anchor_unit_ = unit_at(at, SelectBy::line);
        select(anchor_unit_);
    } else if ((event->modifiers() & Qt::ShiftModifier) && selection_anchor_) {
        select_by_ = SelectBy::character;
        // Shrinks the unit to the anchor itself, so that the selection runs from there by
        // characters, even after a double click chose words.
        anchor_unit_ = {*selection_anchor_, *selection_anchor_};
        extend_selection_to(event->position().toPoint());
    } else {
        select_by_ = SelectBy::character;
        anchor_unit_ = {at, at};
        select(anchor_unit_);
    }
    // Only the press right after a double click can be a third click; a fourth starts over with
    // characters.
    last_double_click_ms_ = -1;
    dragging_ = true;
}

// Qt sends this in place of the second press, so it has to begin the drag as well, one that goes
// by words.
void ConsoleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const TextPosition at = position_at(event->position().toPoint());
    select_by_ = SelectBy::word;
    anchor_unit_ = unit_at(at, SelectBy::word);
    select(anchor_unit_);
    last_double_click_ms_ = static_cast<qint64>(event->timestamp());
    last_double_click_point_ = event->position().toPoint();
    dragging_ = true;
}

void ConsoleView::extend_selection_to(const QPoint& viewport_point) {
    const TextRange unit = unit_at(position_at(viewport_point), select_by_);
    // The first unit stays selected both ways. From a word at 10 to 15, a drag to one at 20 to 24
    // gives anchor 10 and head 24; a drag back to one at 2 to 6 gives anchor 15 and head 2.
    if (unit.begin < anchor_unit_.begin) {
        selection_anchor_ = anchor_unit_.end;
        selection_head_ = unit.begin;
    } else {
        selection_anchor_ = anchor_unit_.begin;
        selection_head_ = unit.end;
    }
    viewport()->update();
}

void ConsoleView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    last_drag_point_ = event->position().toPoint();
    extend_selection_to(last_drag_point_);
    const bool outside = last_drag_point_.y() < 0 || last_drag_point_.y() >= viewport()->height();
    // A mouse held still outside the view sends no more moves, so a timer keeps the scrolling
    // going. It is not started again while it runs, because each start would put off the next
    // step.
    if (outside && !auto_scroll_timer_.isActive()) {
        auto_scroll_timer_.start();
    } else if (!outside) {
        auto_scroll_timer_.stop();
    }
}

// A drag above or below the view scrolls it, a row at a time.
void ConsoleView::auto_scroll() {
    // Scrolls first, because the position under the same point depends on the rows now shown. At
    // one row per 50 ms this makes 20 rows a second.
    scroll_by_rows(last_drag_point_.y() < 0 ? -1 : 1);
    extend_selection_to(last_drag_point_);
}

void ConsoleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = false;
    auto_scroll_timer_.stop();
    QClipboard* clipboard = QApplication::clipboard();
    // Where the platform has a separate selection clipboard, as X11 does, releasing the button
    // fills it for pasting with the middle button.
    if (selection() && clipboard->supportsSelection()) {
        const std::string text = selected_text();
        clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())),
                           QClipboard::Selection);
    }
}

void ConsoleView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy_action = menu.addAction("Copy", this, [this] { copy(); });
    copy_action->setShortcut(QKeySequence::Copy);
    copy_action->setEnabled(selection().has_value());
    menu.addAction("Select All", this, [this] { select_all(); })
        ->setShortcut(QKeySequence::SelectAll);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

// Find

TextPosition ConsoleView::reading_end() const {
    if (!split_) {
        return text_end();
    }
    const RowPosition last = moved_by_rows(rows_.span(), upper_top_, rows_for_reading() - 1);
    const std::vector<std::uint32_t>& starts = rows_cache_.row_starts(text_, last.line);
    const std::size_t end =
        last.row + 1 < starts.size() ? starts[last.row + 1] : text_.line_length(last.line);
    return {last.line, end};
}

bool ConsoleView::go_to_match(const std::optional<TextRange>& match) {
    // No match clears the old one as well, and the repaint below removes its mark.
    current_match_ = match;
    if (match) {
        show_position(match->begin);
    }
    viewport()->update();
    return match.has_value();
}

bool ConsoleView::set_find_text(std::string_view needle) {
    current_match_.reset();
    if (needle.empty()) {
        find_.reset();
        viewport()->update();
        return false;
    }
    find_.emplace(needle);
    // Searches back from the last row in sight, so that a match near what is being read comes
    // first; failing that, it starts over from the end of the text. The :: reaches the free
    // function, which the member of the same name hides.
    std::optional<TextRange> match = ::find_previous(text_, *find_, reading_end());
    if (!match) {
        match = ::find_previous(text_, *find_, text_end());
    }
    return go_to_match(match);
}

bool ConsoleView::find_next() {
    if (!find_) {
        return false;
    }
    // Going on from the end of the current match avoids finding it again. Without one, the search
    // starts at column 0 of the top line, even if that line's first rows are out of sight.
    const TextPosition from =
        current_match_ ? current_match_->end : TextPosition{reading_top().line, 0};
    std::optional<TextRange> match = ::find_next(text_, *find_, from);
    if (!match) {
        // Wraps round to the first line kept, so a match that is the only one is found again.
        match = ::find_next(text_, *find_, {text_.first_line(), 0});
    }
    return go_to_match(match);
}

bool ConsoleView::find_previous() {
    if (!find_) {
        return false;
    }
    // Mirrors find_next(): back from the start of the current match, or from the last row in
    // sight, then once more from the end of the text.
    const TextPosition before = current_match_ ? current_match_->begin : reading_end();
    std::optional<TextRange> match = ::find_previous(text_, *find_, before);
    if (!match) {
        match = ::find_previous(text_, *find_, text_end());
    }
    return go_to_match(match);
}
