// ConsoleView: the scroll bar, the split, the wheel and the keys.
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/console/console_scroll_bar.h"
#include "app/console/console_view.h"

void ConsoleView::update_scroll_bar() {
    const ScrollBarPlace place = split_.scroll_bar(panes_.space());
    scroll_bar_->set_lines(place.maximum, place.page, place.value);
}

// Every move shows the view and the bar where the split has them.
void ConsoleView::show_scrolled() {
    update_scroll_bar();
    viewport()->update();
}

void ConsoleView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (!scroll_bar_->setting()) {
        on_scroll_bar_moved(verticalScrollBar()->value());
    }
}

void ConsoleView::on_scroll_bar_moved(int value) {
    if (value >= verticalScrollBar()->maximum()) {
        follow_end();
    } else {
        split_.open_at({text_.first_line() + static_cast<std::uint64_t>(value), 0});
        show_scrolled();
    }
}

void ConsoleView::follow_end() {
    split_.follow_end();
    show_scrolled();
}

void ConsoleView::scroll_by_rows(std::int64_t rows) {
    split_.scroll_by_rows(panes_.space(), rows);
    show_scrolled();
}

void ConsoleView::scroll_by_pages(std::int64_t pages) {
    split_.scroll_by_pages(panes_.space(), pages);
    show_scrolled();
}

void ConsoleView::scroll_to_top() {
    if (split_.scroll_to_top(panes_.space())) {
        show_scrolled();
    }
}

void ConsoleView::show_position(TextPosition position) {
    if (split_.show_row(panes_.space(), rows_.row_of(position))) {
        show_scrolled();
    }
}

void ConsoleView::wheelEvent(QWheelEvent* event) {
    const int notches = wheel_notches_.add(event->angleDelta().y());
    if (event->modifiers() & Qt::ControlModifier) {
        zoom_.zoom_by(notches);
    } else if (notches != 0) {
        scroll_by_rows(-std::int64_t{notches} * QApplication::wheelScrollLines());
    }
    event->accept();
}

void ConsoleView::keyPressEvent(QKeyEvent* event) {
    if (!keys_.press(*event)) {
        event->ignore();
    }
}
