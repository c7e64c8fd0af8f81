/*
 * Keeps the search text and the current match, and steps through the scrollback from that match.
 * Each step looks in its own direction first and, finding nothing, searches again from the
 * opposite end of the text. The result replaces current_ even when it is empty, so the following
 * step then starts from the caller's position.
 */
#include "app/console/find_state.h"

#include "app/console/scrollback_find.h"

std::optional<TextRange> FindState::set_text(std::string_view text, TextPosition reading_end) {
    current_.reset();
    if (text.empty()) {
        search_.reset();
        return std::nullopt;
    }
    search_.emplace(text);
    current_ = last_before(reading_end);
    return current_;
}

std::optional<TextRange> FindState::next(TextPosition start) {
    if (!search_) {
        return std::nullopt;
    }
    // Going on from the match's end, not its beginning, keeps the step from finding the same match
    // again.
    const TextPosition from = current_ ? current_->end : start;
    std::optional<TextRange> match = find_next(text_, *search_, from);
    current_ = match ? match : find_next(text_, *search_, {text_.first_line(), 0});
    return current_;
}

std::optional<TextRange> FindState::previous(TextPosition start) {
    if (!search_) {
        return std::nullopt;
    }
    current_ = last_before(current_ ? current_->begin : start);
    return current_;
}

void FindState::keep_from(std::uint64_t first_line) {
    if (current_ && current_->begin < TextPosition{first_line, 0}) {
        current_.reset();
    }
}

// Wraps around to the last match of the text.
std::optional<TextRange> FindState::last_before(TextPosition before) const {
    // Needs search_ to be set: set_text fills it before calling, and previous returns early
    // without it.
    std::optional<TextRange> match = find_previous(text_, *search_, before);
    return match ? match : find_previous(text_, *search_, text_end());
}

TextPosition FindState::text_end() const {
    return {text_.last_line(), text_.line_length(text_.last_line())};
}
