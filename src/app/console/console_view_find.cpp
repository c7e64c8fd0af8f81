// ConsoleView: going from match to match of the find bar's text.
#include "app/console/console_view.h"

bool ConsoleView::go_to_match(const std::optional<TextRange>& match) {
    if (match) {
        show_position(match->begin);
    }
    // Needed without a match too, or highlights of the former text could stay on screen.
    viewport()->update();
    return match.has_value();
}

bool ConsoleView::set_find_text(std::string_view needle) {
    return go_to_match(find_.set_text(needle, panes_.reading_end()));
}

bool ConsoleView::find_next() {
    // With no search set, this returns false before the view is touched. The place passed is the
    // start of the line, even when the top row is a later row of it.
    return find_.search() && go_to_match(find_.next({reading_top().line, 0}));
}

bool ConsoleView::find_previous() {
    return find_.search() && go_to_match(find_.previous(panes_.reading_end()));
}
