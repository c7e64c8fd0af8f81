/*
 * Turns clicks and drags into an anchor and a head in the scrollback, and those into an ordered
 * range and its text. start() or a successful extend_from_anchor() must come before extend_to(),
 * since they set unit_ and anchor_unit_, which it grows the selection from. An empty anchor_ means
 * that nothing is selected, whatever head_ holds.
 */
#include "app/console/text_selection.h"

#include <algorithm>

#include "app/console/word_bounds.h"

std::optional<TextRange> TextSelection::range() const {
    if (!anchor_ || *anchor_ == head_) {
        return std::nullopt;
    }
    return TextRange{std::min(*anchor_, head_), std::max(*anchor_, head_)};
}

std::string TextSelection::text() const {
    const std::optional<TextRange> selected = range();
    return selected ? text_.text_between(selected->begin, selected->end) : std::string();
}

void TextSelection::select(TextRange range) {
    anchor_ = range.begin;
    head_ = range.end;
}

void TextSelection::select_all() {
    select({{text_.first_line(), 0}, text_end()});
}

void TextSelection::start(TextPosition at, Unit unit) {
    unit_ = unit;
    anchor_unit_ = unit_at(at, unit);
    select(anchor_unit_);
}

bool TextSelection::extend_from_anchor(TextPosition at) {
    if (!anchor_) {
        return false;
    }
    unit_ = Unit::character;
    // An empty unit at the anchor makes extend_to() grow from that point, not from the word or
    // line clicked before.
    anchor_unit_ = {*anchor_, *anchor_};
    extend_to(at);
    return true;
}

void TextSelection::extend_to(TextPosition at) {
    const TextRange unit = unit_at(at, unit_);
    // Going back, the anchor moves to the far end of the first unit to keep it selected: from a
    // word at 4 to 7, a drag to one at 0 to 3 gives anchor 7 and head 0.
    if (unit.begin < anchor_unit_.begin) {
        anchor_ = anchor_unit_.end;
        head_ = unit.begin;
    } else {
        anchor_ = anchor_unit_.begin;
        head_ = unit.end;
    }
}

void TextSelection::keep_from(std::uint64_t first_line) {
    if (!anchor_) {
        return;
    }
    const TextPosition first{first_line, 0};
    // If both ends were in dropped lines they meet here, and range() gives none.
    anchor_ = std::max(*anchor_, first);
    head_ = std::max(head_, first);
    anchor_unit_ = {std::max(anchor_unit_.begin, first), std::max(anchor_unit_.end, first)};
}

TextRange TextSelection::unit_at(TextPosition position, Unit unit) const {
    switch (unit) {
        case Unit::word: {
            const auto [begin, end] = word_bounds(text_.line(position.line).text, position.column);
            return {{position.line, begin}, {position.line, end}};
        }
        case Unit::line: {
            const TextPosition begin{position.line, 0};
            if (position.line < text_.last_line()) {
                // Ending at the start of the next line takes in the line break.
                return {begin, {position.line + 1, 0}};
            }
            return {begin, text_end()};
        }
        case Unit::character:
            break;
    }
    return {position, position};
}

TextPosition TextSelection::text_end() const {
    return {text_.last_line(), text_.line_length(text_.last_line())};
}
