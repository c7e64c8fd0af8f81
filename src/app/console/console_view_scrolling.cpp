// ConsoleView: scrolling, the wheel and the keys.
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "app/console/console_view.h"

void ConsoleView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Qt calls this when a scroll bar moves; the override takes the place of the default, which
    // would only repaint the viewport.
    scrolling_.bar_moved();
}

void ConsoleView::follow_end() {
    scrolling_.follow_end();
}

void ConsoleView::scroll_by_rows(std::int64_t rows) {
    scrolling_.scroll_by_rows(rows);
}

void ConsoleView::scroll_by_pages(std::int64_t pages) {
    scrolling_.scroll_by_pages(pages);
}

void ConsoleView::scroll_to_top() {
    scrolling_.scroll_to_top();
}

void ConsoleView::show_position(TextPosition position) {
    scrolling_.show_position(position);
}

void ConsoleView::wheelEvent(QWheelEvent* event) {
    // Zooming and scrolling draw on the same wheel_notches_, which is fed before the modifier is
    // looked at.
    const int notches = wheel_notches_.add(event->angleDelta().y());
    if (event->modifiers() & Qt::ControlModifier) {
        zoom_.zoom_by(notches);
    } else if (notches != 0) {
        // Qt's angle is positive when the wheel turns away from the user, hence the minus: 2
        // notches at 3 lines each give -6 rows.
        scroll_by_rows(-std::int64_t{notches} * QApplication::wheelScrollLines());
    }
    event->accept();
}

void ConsoleView::keyPressEvent(QKeyEvent* event) {
    // Qt hands a key event over as accepted; ignoring it lets the parent widget have a key that
    // keys_ did not take.
    if (!keys_.press(*event)) {
        event->ignore();
    }
}
