/*
 * Passes each scroll request to the split scroll-back, then brings the bar and viewport in line
 * with the result. The bar is placed through set_lines, which emits no signal, so that does not
 * come back as a move of the player's.
 */
#include "app/console/console_scrolling.h"

#include <QAbstractScrollArea>

#include "app/console/console_scroll_bar.h"

void ConsoleScrolling::update_bar() {
    const ScrollBarPlace place = split_.scroll_bar(panes_.space());
    bar_.set_lines(place.maximum, place.page, place.value);
}

// Every move shows the view and the bar where the split has them.
void ConsoleScrolling::show_scrolled() {
    update_bar();
    area_.viewport()->update();
}

void ConsoleScrolling::bar_moved() {
    const int value = bar_.value();
    if (value >= bar_.maximum()) {
        follow_end();
    } else {
        split_.open_at({panes_.space().lines.first_line + static_cast<std::uint64_t>(value), 0});
        show_scrolled();
    }
}

void ConsoleScrolling::follow_end() {
    split_.follow_end();
    show_scrolled();
}

void ConsoleScrolling::scroll_by_rows(std::int64_t rows) {
    split_.scroll_by_rows(panes_.space(), rows);
    show_scrolled();
}

void ConsoleScrolling::scroll_by_pages(std::int64_t pages) {
    split_.scroll_by_pages(panes_.space(), pages);
    show_scrolled();
}

// Nothing is repainted when the split reports no move.
void ConsoleScrolling::scroll_to_top() {
    if (split_.scroll_to_top(panes_.space())) {
        show_scrolled();
    }
}

void ConsoleScrolling::show_position(TextPosition position) {
    if (split_.show_row(panes_.space(), rows_.row_of(position))) {
        show_scrolled();
    }
}
