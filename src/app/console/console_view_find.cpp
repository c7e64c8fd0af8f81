// ConsoleView: going from match to match of the find bar's text.
#include "app/console/console_view.h"
#include "app/console/scrollback_find.h"

TextPosition ConsoleView::reading_end() const {
    if (!split_.is_split()) {
        return text_end();
    }
    const RowPosition last = split_.reading_bottom(scroll_space());
    const std::vector<std::uint32_t>& starts = rows_cache_.row_starts(text_, last.line);
    const std::size_t end =
        last.row + 1 < starts.size() ? starts[last.row + 1] : text_.line_length(last.line);
    return {last.line, end};
}

bool ConsoleView::go_to_match(const std::optional<TextRange>& match) {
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
    const TextPosition from =
        current_match_ ? current_match_->end : TextPosition{reading_top().line, 0};
    std::optional<TextRange> match = ::find_next(text_, *find_, from);
    if (!match) {
        match = ::find_next(text_, *find_, {text_.first_line(), 0});
    }
    return go_to_match(match);
}

bool ConsoleView::find_previous() {
    if (!find_) {
        return false;
    }
    const TextPosition before = current_match_ ? current_match_->begin : reading_end();
    std::optional<TextRange> match = ::find_previous(text_, *find_, before);
    if (!match) {
        match = ::find_previous(text_, *find_, text_end());
    }
    return go_to_match(match);
}
