/*
 * Builds the one-line notice for a command that did not go out. refusal_notice looks for the first
 * typed byte of 0x80 or above; if there is none, it wraps the failure text instead. Otherwise it
 * cuts out that character's UTF-8 sequence, and named decodes it to choose between the character
 * itself and its code point.
 */
#include "input/refusal_notice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence a lead byte starts; the text comes from
// the entry, so it is valid.
std::size_t sequence_length(unsigned char lead) {
    // Tested from the highest threshold down, since a four-byte lead such as 0xf0 passes the lower
    // ones too.
    if (lead >= 0xf0) {
        return 4;
    }
    if (lead >= 0xe0) {
        return 3;
    }
    return lead >= 0xc0 ? 2 : 1;
}

std::uint32_t code_point(std::string_view sequence) {
    // Indexed by sequence length, which must be 1 to 4: each mask strips the length marker from
    // the lead byte. For C2 A0, 0xc2 & 0x1f is 2, and (2 << 6) | 0x20 gives 0xa0.
    constexpr std::array<unsigned int, 5> lead_bits = {0, 0x7f, 0x1f, 0x0f, 0x07};
    std::uint32_t point = static_cast<unsigned char>(sequence[0]) & lead_bits.at(sequence.size());
    for (const char byte : sequence.substr(1)) {
        point = (point << 6U) | (static_cast<unsigned char>(byte) & 0x3fU);
    }
    return point;
}

// Controls, spaces, joiners, direction marks, variation selectors and
// combining accents: shown alone, each is invisible or joins what stands
// beside it.
bool draws_nothing_alone(std::uint32_t point) {
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
    };
    constexpr std::array<Range, 11> ranges = {{{0x80, 0xa0},
                                               {0xad, 0xad},
                                               {0x300, 0x36f},
                                               {0x2000, 0x200f},
                                               {0x2028, 0x202f},
                                               {0x205f, 0x206f},
                                               {0x20d0, 0x20ff},
                                               {0x3000, 0x3000},
                                               {0xfe00, 0xfe0f},
                                               {0xfe20, 0xfe2f},
                                               {0xfeff, 0xfeff}}};
    return std::any_of(ranges.begin(), ranges.end(), [point](const Range& range) {
        return point >= range.first && point <= range.last;
    });
}

std::string named(std::string_view sequence) {
    const std::uint32_t point = code_point(sequence);
    if (!draws_nothing_alone(point)) {
        return std::string(sequence);
    }
    // At most "U+", six digits and the terminator, nine characters, so nothing is cut off and
    // length counts the whole name.
    std::array<char, 16> name{};
    const int length = std::snprintf(name.data(), name.size(), "U+%04X", point);
    return std::string(name.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string refusal_notice(std::string_view typed, std::string_view failure) {
    const auto first = std::find_if(typed.begin(), typed.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
    if (first == typed.end()) {
        return "[Could not send: " + std::string(failure) + "]\n";
    }
    // In valid UTF-8 the first byte of 0x80 or above is a lead byte, so the cut starts on a
    // character boundary.
    const auto at = static_cast<std::size_t>(first - typed.begin());
    const std::string_view sequence =
        typed.substr(at, sequence_length(static_cast<unsigned char>(*first)));
    return "[Only ASCII characters can be sent: " + named(sequence) + "]\n";
}
