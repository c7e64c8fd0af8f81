// ConsoleView: going from match to match of the find bar's text.
#include "app/console/console_view.h"

TextPosition ConsoleView::reading_end() const {
    if (!split_.is_split()) {
        return text_end();
    }
    const RowPosition last = split_.reading_bottom(panes_.space());
    const std::vector<std::uint32_t>& starts = rows_cache_.row_starts(text_, last.line);
    const std::size_t end =
        last.row + 1 < starts.size() ? starts[last.row + 1] : text_.line_length(last.line);
    return {last.line, end};
}

bool ConsoleView::go_to_match(const std::optional<TextRange>& match) {
    if (match) {
        show_position(match->begin);
    }
    viewport()->update();
    return match.has_value();
}

bool ConsoleView::set_find_text(std::string_view needle) {
    return go_to_match(find_.set_text(needle, reading_end()));
}

bool ConsoleView::find_next() {
    return find_.search() && go_to_match(find_.next({reading_top().line, 0}));
}

bool ConsoleView::find_previous() {
    return find_.search() && go_to_match(find_.previous(reading_end()));
}
