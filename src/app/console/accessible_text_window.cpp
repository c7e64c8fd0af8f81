#include "app/console/accessible_text_window.h"

#include <algorithm>

#include "app/console/characters.h"

AccessibleTextWindow::AccessibleTextWindow(const Scrollback& text, std::uint64_t most_units,
                                           std::uint64_t most_inserted)
    : text_(text), most_units_(most_units), most_inserted_(std::min(most_inserted, most_units)) {}

void AccessibleTextWindow::hold() {
    if (held_) {
        return;
    }
    held_ = true;
    // An end dropped since stays an empty window: the next batch tells the
    // newest text as too much to follow.
    if (end_ < first_held()) {
        return;
    }
    const Place end = place_of(end_);
    const Place start = first_start_within(place_of(first_held()), end, most_units_);
    copy_ = text_.text_between(start.position, end_);
    units_ = end.units - start.units;
    start_ = start.position;
}

void AccessibleTextWindow::release() {
    if (held_) {
        std::string().swap(copy_);
        copy_start_ = 0;
        units_ = 0;
        held_ = false;
    }
    end_ = {text_.last_line(), text_.line_length(text_.last_line())};
    start_ = end_;
}

// A string's inline buffer costs nothing beyond the string.
std::size_t AccessibleTextWindow::held_bytes() const {
    return copy_.capacity() > std::string().capacity() ? copy_.capacity() : 0;
}

AccessibleTextWindow::Change AccessibleTextWindow::follow() {
    const Place end = place_of({text_.last_line(), text_.line_length(text_.last_line())});
    const TextPosition oldest = first_held();
    const bool end_held = end_ >= oldest;
    const Place old_end = end_held ? place_of(end_) : Place{end_, 0};
    // When the old end was dropped, what came since is unknown: all of it
    // is too much.
    const bool too_much = !end_held || end.units - old_end.units > most_inserted_;
    const Place start = first_start_within(place_of(std::max(start_, oldest)), end,
                                           too_much ? most_inserted_ : most_units_);
    Change change;
    const bool keeps_some = start.position < end_;
    const std::uint64_t kept = keeps_some ? old_end.units - start.units : 0;
    change.removed = take_front(units_ - kept);
    change.inserted_at = kept;
    change.inserted = text_.text_between(keeps_some ? end_ : start.position, end.position);
    copy_.append(change.inserted);
    units_ = end.units - start.units;
    start_ = start.position;
    end_ = end.position;
    return change;
}

AccessibleTextWindow::Place AccessibleTextWindow::place_of(TextPosition position) const {
    return {position, text_.unit_offset_of(position)};
}

// The notice of dropped lines is not held text.
TextPosition AccessibleTextWindow::first_held() const {
    return {text_.first_line() + (text_.dropped_lines() > 0 ? 1 : 0), 0};
}

std::uint64_t AccessibleTextWindow::units_between(TextPosition from, TextPosition to) const {
    return text_.unit_offset_of(to) - text_.unit_offset_of(from);
}

// The first line start from `lower` on with at most `most` units after it
// up to `end`; within a line longer than that, the first character from
// which they fit.
AccessibleTextWindow::Place AccessibleTextWindow::first_start_within(Place lower, Place end,
                                                                     std::uint64_t most) const {
    if (end.units - lower.units <= most) {
        return lower;
    }
    const std::uint64_t wanted = end.units - most;
    TextPosition at = text_.position_at_unit(wanted);
    if (text_.unit_offset_of(at) < wanted) {
        // Inside a surrogate pair: the character does not fit.
        at.column += character_length(text_.line(at.line).text, at.column);
    }
    if (at.column > 0 && at.line < end.position.line) {
        at = {at.line + 1, 0};
    }
    return place_of(at);
}

std::string AccessibleTextWindow::take_front(std::uint64_t units) {
    const std::string_view held = std::string_view(copy_).substr(copy_start_);
    std::size_t bytes = 0;
    if (units_ == held.size()) {
        bytes = units;
    } else {
        for (std::uint64_t counted = 0; counted < units;) {
            const std::size_t length = character_length(held, bytes);
            counted += units_of_length(length);
            bytes += length;
        }
    }
    std::string taken(held.substr(0, bytes));
    copy_start_ += bytes;
    units_ -= units;
    if (copy_start_ > copy_.size() / 2) {
        copy_.erase(0, copy_start_);
        copy_start_ = 0;
    }
    return taken;
}

std::uint64_t AccessibleTextWindow::offset_of(TextPosition position) const {
    return units_between(start_, std::clamp(position, start_, end_));
}

TextPosition AccessibleTextWindow::position_at(std::uint64_t offset) const {
    return text_.position_at_unit(text_.unit_offset_of(start_) + std::min(offset, units_));
}

std::string AccessibleTextWindow::text_between(std::uint64_t from, std::uint64_t to) const {
    return text_.text_between(position_at(from), position_at(to));
}
