// ConsoleView: the scroll bar, the split, the wheel and the keys that scroll.
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/console/console_scroll_bar.h"
#include "app/console/console_view.h"

namespace {

constexpr int wheel_notch = 120;

}  // namespace

// The bar counts lines: its end is the top line of a whole view that shows
// the end, and reaching it closes the split.
void ConsoleView::update_scroll_bar() {
    const std::uint64_t first = text_.first_line();
    const int maximum = static_cast<int>(top_showing_end(rows_.span(), view_rows()).line - first);
    const int value =
        split_ ? std::min(maximum, static_cast<int>(upper_top_.line - first)) : maximum;
    moving_scroll_bar_ = true;
    scroll_bar_->set_lines(maximum, static_cast<int>(view_rows()), value);
    moving_scroll_bar_ = false;
}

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
    const RowPosition bottom = top_showing_end(lines, view_rows());
    const RowPosition to = moved_by_rows(lines, split_ ? upper_top_ : bottom, rows);
    if (to >= bottom) {
        follow_end();
    } else {
        open_split_at(to);
    }
}

void ConsoleView::scroll_to_top() {
    if (top_showing_end(rows_.span(), view_rows()) > RowPosition{text_.first_line(), 0}) {
        open_split_at({text_.first_line(), 0});
    }
}

void ConsoleView::show_position(TextPosition position) {
    const RowSpan lines = rows_.span();
    const RowPosition row = rows_.row_of(position);
    if (row >= end_top()) {
        return;  // in the pane that shows the end
    }
    const std::int64_t reading_rows = rows_for_reading();
    if (split_ && row >= upper_top_ && row <= moved_by_rows(lines, upper_top_, reading_rows - 1)) {
        return;
    }
    // With a third of the pane above it, for context.
    const RowPosition top = moved_by_rows(lines, row, -reading_rows / 3);
    if (top >= top_showing_end(lines, view_rows())) {
        follow_end();
    } else {
        open_split_at(top);
    }
}

void ConsoleView::wheelEvent(QWheelEvent* event) {
    // Touchpads send fractions of a notch: they add up.
    wheel_remainder_ += event->angleDelta().y();
    const int notches = wheel_remainder_ / wheel_notch;
    wheel_remainder_ -= notches * wheel_notch;
    if (event->modifiers() & Qt::ControlModifier) {
        set_point_size(styles_.point_size() + notches);
    } else if (notches != 0) {
        scroll_by_rows(-std::int64_t{notches} * QApplication::wheelScrollLines());
    }
    event->accept();
}

void ConsoleView::scroll_by_pages(std::int64_t pages) {
    // A page keeps one row of the last in sight.
    scroll_by_rows(pages * std::max<std::int64_t>(rows_for_reading() - 1, 1));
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
    switch (event->key()) {
        case Qt::Key_PageUp:
            scroll_by_pages(-1);
            return;
        case Qt::Key_PageDown:
            scroll_by_pages(1);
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
            event->ignore();
    }
}
