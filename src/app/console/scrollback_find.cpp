/*
 * Searches the scrollback block by block and turns byte offsets within a block back into a line
 * and column. Both directions clamp the starting position to the lines held and convert it to an
 * offset in its block; neighbouring blocks are then searched whole. A separate helper lists one
 * line's matches.
 */
#include "app/console/scrollback_find.h"

#include <algorithm>

namespace {

// The line and column of a character of a block's text.
TextPosition position_in_block(const TextBlock& block, std::size_t offset) {
    // The entry before the first line start past the offset is the line holding it. With line
    // starts 0, 6 and 10, offset 9 gives index 1 and column 3. The first start must not exceed the
    // offset, or the index would wrap.
    const auto after = std::upper_bound(block.line_starts.begin(), block.line_starts.end(), offset);
    const auto index = static_cast<std::size_t>(after - block.line_starts.begin() - 1);
    return {block.first_line + index, offset - block.line_starts[index]};
}

TextRange match_at(const TextBlock& block, std::size_t offset, std::size_t length) {
    const TextPosition begin = position_in_block(block, offset);
    return {begin, {begin.line, begin.column + length}};
}

// Where a position lies in its block's text.
std::size_t offset_in_block(const Scrollback& text, TextPosition position) {
    // A column past the line's end is capped here, because clamped() leaves it alone on a held
    // line.
    return text.start_in_block(position.line) +
           std::min<std::size_t>(position.column, text.line_length(position.line));
}

TextPosition clamped(const Scrollback& text, TextPosition position) {
    if (position.line < text.first_line()) {
        return {text.first_line(), 0};
    }
    if (position.line > text.last_line()) {
        return {text.last_line(), text.line_length(text.last_line())};
    }
    return position;
}

}  // namespace

std::optional<TextRange> find_next(const Scrollback& text, const CaselessSearch& needle,
                                   TextPosition from) {
    from = clamped(text, from);
    std::size_t start = offset_in_block(text, from);
    for (std::size_t index = text.block_of(from.line); index < text.block_count(); ++index) {
        const TextBlock block = text.block(index);
        const std::size_t found = needle.find(block.text, start);
        if (found != std::string_view::npos) {
            return match_at(block, found, needle.size());
        }
        // The offset applies to the block holding `from`; later ones are read from their
        // beginning.
        start = 0;
    }
    return std::nullopt;
}

std::optional<TextRange> find_previous(const Scrollback& text, const CaselessSearch& needle,
                                       TextPosition before) {
    before = clamped(text, before);
    std::size_t limit = offset_in_block(text, before);
    for (std::size_t index = text.block_of(before.line) + 1; index-- > 0;) {
        const TextBlock block = text.block(index);
        // Cutting the text at the limit rules out a match that would run past `before`.
        const std::string_view searched = block.text.substr(0, limit);
        std::size_t last = std::string_view::npos;
        // With needle "aa" in "aaa", the match at 0 is taken and the overlapping one at 1 is
        // skipped.
        for (std::size_t at = needle.find(searched); at != std::string_view::npos;
             at = needle.find(searched, at + needle.size())) {
            last = at;
        }
        if (last != std::string_view::npos) {
            return match_at(block, last, needle.size());
        }
        if (index > 0) {
            limit = text.block(index - 1).text.size();
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::size_t, std::size_t>> matches_in_line(std::string_view line,
                                                                 const CaselessSearch& needle) {
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    for (std::size_t at = needle.find(line); at != std::string_view::npos;
         at = needle.find(line, at + needle.size())) {
        matches.emplace_back(at, at + needle.size());
    }
    return matches;
}
