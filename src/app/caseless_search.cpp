/*
 * Prepares two tables from the folded needle, then searches without changing them. find() runs the
 * skipping scan and counts its matched characters; past its allowance it passes the current
 * position to find_by_prefixes(), which never steps back in the text. Text is folded byte by byte
 * as it is read, so no lowered copy is made.
 */
#include "app/caseless_search.h"

namespace {

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Comparisons allowed per character the Horspool scan has moved past, before
// it gives way.
constexpr std::size_t comparisons_per_character = 4;

}  // namespace

CaselessSearch::CaselessSearch(std::string_view needle) {
    needle_.reserve(needle.size());
    for (const char c : needle) {
        needle_.push_back(static_cast<char>(folded(c)));
    }
    const std::size_t m = needle_.size();
    // Indexed by the folded character, so a letter skips alike in either case.
    skip_.fill(m);
    // The last character is left out, or its skip would be 0 and the scan would stand still. Later
    // occurrences overwrite earlier ones with smaller skips, so no match is jumped over: "abcab"
    // gives a 1, b 3, c 2 and the rest 5.
    for (std::size_t i = 0; i + 1 < m; ++i) {
        skip_[static_cast<unsigned char>(needle_[i])] = m - 1 - i;
    }
    // Indexed by prefix length: for "abcab" the entries are 0, 0, 0, 0, 1, 2, the last because
    // "ab" both starts and ends it.
    border_.assign(m + 1, 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < m; ++i) {
        while (k > 0 && needle_[i] != needle_[k]) {
            k = border_[k];
        }
        if (needle_[i] == needle_[k]) {
            ++k;
        }
        border_[i + 1] = k;
    }
}

std::size_t CaselessSearch::find(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    // The order matters: the subtraction cannot wrap once `from` is known to be within the text.
    if (m == 0 || from > text.size() || text.size() - from < m) {
        return std::string_view::npos;
    }
    const auto last = static_cast<unsigned char>(needle_[m - 1]);
    std::size_t compared = 0;
    for (std::size_t at = from; at + m <= text.size();) {
        const unsigned char end = folded(text[at + m - 1]);
        if (end == last) {
            std::size_t i = m - 1;
            while (i > 0 &&
                   folded(text[at + i - 1]) == static_cast<unsigned char>(needle_[i - 1])) {
                --i;
            }
            if (i == 0) {
                return at;
            }
            compared += m - i;
            // With a needle of 10, five characters past `from`, the limit is 4 * 15 = 60.
            if (compared > comparisons_per_character * (at - from + m)) {
                // Starts before `at` are already ruled out, so the other search begins here and
                // not at `from`.
                return find_by_prefixes(text, at);
            }
        }
        at += skip_[end];
    }
    return std::string_view::npos;
}

std::size_t CaselessSearch::find_by_prefixes(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    std::size_t matched = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<char>(folded(text[i]));
        // Falls back to the longest prefix still matching, so text[i] is compared again but no
        // earlier character is.
        while (matched > 0 && c != needle_[matched]) {
            matched = border_[matched];
        }
        if (c == needle_[matched]) {
            ++matched;
        }
        if (matched == m) {
            return i + 1 - m;
        }
    }
    return std::string_view::npos;
}
