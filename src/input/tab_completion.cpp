/*
 * Swaps the word before the cursor for one candidate after another. next, previous and restore
 * first check that the entry still equals what was last shown, so a stale completion never
 * overwrites a changed entry. The first two build their result through show, while restore hands
 * back the saved original.
 */
#include "input/tab_completion.h"

#include <utility>

std::size_t word_start_before(std::string_view text, std::size_t cursor) {
    std::size_t start = cursor;
    while (start > 0 && is_word_character(text[start - 1])) {
        --start;
    }
    return start;
}

std::optional<EntryText> TabCompletion::next(const EntryText& entry, const RecentWords& words) {
    if (is_under_way(entry)) {
        return show((under_way_->index + 1) % under_way_->candidates.size());
    }
    under_way_.reset();
    const std::size_t start = word_start_before(entry.text, entry.cursor);
    if (start == entry.cursor) {
        return std::nullopt;
    }
    std::vector<std::string> candidates =
        words.candidates(std::string_view(entry.text).substr(start, entry.cursor - start));
    if (candidates.empty()) {
        return std::nullopt;
    }
    under_way_ = UnderWay{entry, start, std::move(candidates), 0, {}};
    return show(0);
}

std::optional<EntryText> TabCompletion::previous(const EntryText& entry) {
    if (!is_under_way(entry)) {
        return std::nullopt;
    }
    const std::size_t count = under_way_->candidates.size();
    // Adding count first keeps the unsigned index from wrapping below zero: 0 of 3 gives (0 + 3 -
    // 1) % 3 = 2.
    return show((under_way_->index + count - 1) % count);
}

std::optional<EntryText> TabCompletion::restore(const EntryText& entry) {
    if (!is_under_way(entry)) {
        return std::nullopt;
    }
    EntryText typed = std::move(under_way_->typed);
    under_way_.reset();
    return typed;
}

// The candidate in place of the typed word; what followed the cursor stays.
EntryText TabCompletion::show(std::size_t index) {
    UnderWay& way = *under_way_;
    way.index = index;
    const std::string& word = way.candidates[index];
    const std::string& typed = way.typed.text;
    // Built from the typed text, not the last candidate: "say dr" with word_start 4 and "dragon"
    // gives "say dragon", cursor 10.
    way.shown.text = typed.substr(0, way.word_start) + word + typed.substr(way.typed.cursor);
    way.shown.cursor = way.word_start + word.size();
    return way.shown;
}
