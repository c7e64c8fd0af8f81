/*
 * Measures grapheme clusters in UTF-8: a first character is decoded and gives the width, then what
 * follows is joined until utf8proc reports a break, the bytes are invalid or the byte bound is
 * reached. Finding the cluster around a byte means walking forward from a known start, since
 * breaks depend on what came before.
 */
#include "app/console/cell_layout.h"

#include <utf8proc.h>

#include <algorithm>

namespace {

struct CodePoint {
    utf8proc_int32_t value = -1;  // -1: no valid UTF-8 here
    std::size_t length = 1;
};

// utf8proc sees no more than the bytes left, so a sequence cut by the text's end is invalid; an
// invalid byte gets length 1, so that scans still move on.
CodePoint decode(std::string_view text, std::size_t at) {
    CodePoint point;
    const utf8proc_ssize_t length = utf8proc_iterate(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
        static_cast<utf8proc_ssize_t>(std::min<std::size_t>(4, text.size() - at)), &point.value);
    if (length <= 0 || point.value < 0) {
        return {-1, 1};
    }
    point.length = static_cast<std::size_t>(length);
    return point;
}

bool is_control(utf8proc_int32_t c) {
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
}

bool is_mark(utf8proc_int32_t c) {
    const utf8proc_category_t category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
           category == UTF8PROC_CATEGORY_ME;
}

bool is_regional_indicator(utf8proc_int32_t c) {
    return c >= 0x1f1e6 && c <= 0x1f1ff;
}

constexpr utf8proc_int32_t emoji_presentation = 0xfe0f;

}  // namespace

Cluster cluster_past_ascii(std::string_view text, std::size_t at) {
    const CodePoint first = decode(text, at);
    if (first.value < 0) {
        return {1, 1};
    }
    if (is_control(first.value)) {
        // Returns before the joining loop, so a mark after a control starts a cluster of its own.
        return {static_cast<std::uint32_t>(first.length), first.value == '\r' ? 0U : 1U};
    }
    int cells = std::clamp(utf8proc_charwidth(first.value), 0, 2);
    // Carries utf8proc's break state from one pair to the next, so that a run of regional
    // indicators splits into flags of two.
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = first.value;
    std::size_t end = at + first.length;
    bool pair_of_flags = false;
    // The bound is checked before joining: a 4-byte character joined at 63 bytes ends the cluster
    // at 67.
    while (end < text.size() && end - at < most_cluster_bytes) {
        const CodePoint next = decode(text, end);
        if (next.value < 0 || utf8proc_grapheme_break_stateful(previous, next.value, &state)) {
            break;
        }
        // A variation selector asking for an emoji's picture makes it wide,
        // as do two regional indicators, which make a flag.
        if (next.value == emoji_presentation && cells == 1) {
            cells = 2;
        }
        pair_of_flags =
            pair_of_flags || (is_regional_indicator(previous) && is_regional_indicator(next.value));
        previous = next.value;
        end += next.length;
    }
    if (pair_of_flags) {
        cells = 2;
    }
    // A mark that follows nothing it could join (the line's start, a
    // control, a cluster cut at its bound) still needs a cell to be seen.
    if (cells == 0 && is_mark(first.value)) {
        cells = 1;
    }
    return {static_cast<std::uint32_t>(end - at), static_cast<std::uint32_t>(cells)};
}

// With an e and its two-byte accent before an x, byte 2 gives 0, as that cluster ends at 3, and
// byte 3 gives 3.
std::size_t cluster_start(std::string_view text, std::size_t from, std::size_t at) {
    while (from < at && from < text.size()) {
        const std::size_t next = from + cluster_at(text, from).length;
        if (next > at) {
            return from;
        }
        from = next;
    }
    return from;
}
