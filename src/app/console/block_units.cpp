/*
 * Converts between byte and UTF-16 offsets in a block's text. A multi-byte character has fewer
 * units than bytes, so a count equal to the byte size proves that both offsets are the same and no
 * marks are needed. Otherwise before and byte_at search the marks for the last one not past the
 * target and step on from there, about one stride at most.
 */
#include "app/console/block_units.h"

#include <algorithm>

// Marks are added as the text grows and stay right: it is only ever
// appended to, in whole characters, or cut off with its marks.
const std::vector<BlockUnits::Mark>& BlockUnits::marks_of(std::string_view text) const {
    if (marks_.empty()) {
        marks_.push_back({});
    }
    Mark at = marks_.back();
    while (at.byte + mark_stride <= text.size()) {
        const std::size_t next = at.byte + mark_stride;
        // Whole characters only, so a mark may lie up to three bytes past its stride.
        while (at.byte < next) {
            const std::size_t length = character_length(text, at.byte);
            at.units += static_cast<std::uint32_t>(units_of_length(length));
            at.byte += static_cast<std::uint32_t>(length);
        }
        marks_.push_back(at);
    }
    return marks_;
}

std::uint64_t BlockUnits::before(std::string_view text, std::size_t byte) const {
    if (count_ == text.size()) {
        return byte;
    }
    const std::vector<Mark>& marks = marks_of(text);
    const auto after =
        std::upper_bound(marks.begin(), marks.end(), byte,
                         [](std::size_t wanted, const Mark& mark) { return wanted < mark.byte; });
    // The first mark is at zero, so there is always one before `after`.
    const Mark& mark = *(after - 1);
    return mark.units + units_in(text.substr(mark.byte, byte - mark.byte));
}

std::size_t BlockUnits::byte_at(std::string_view text, std::uint64_t units) const {
    if (count_ == text.size()) {
        return units;
    }
    const std::vector<Mark>& marks = marks_of(text);
    const auto after = std::upper_bound(
        marks.begin(), marks.end(), units,
        [](std::uint64_t wanted, const Mark& mark) { return wanted < mark.units; });
    std::size_t byte = (after - 1)->byte;
    std::uint64_t counted = (after - 1)->units;
    while (byte < text.size()) {
        const std::size_t length = character_length(text, byte);
        // Asked for 11 with a four-byte character after 10 units, 10 + 2 exceeds 11, so that
        // character's start is returned.
        if (counted + units_of_length(length) > units) {
            break;
        }
        counted += units_of_length(length);
        byte += length;
    }
    return byte;
}
