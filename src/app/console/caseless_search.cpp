/*
 * Folds the needle once, then searches in two ways. find tests the needle's first and last
 * characters and leaves the middle to matches_at, which adds to a running count of comparisons.
 * Once that count outgrows the ground covered, find_by_prefixes finishes the search with the
 * border table. Text is compared byte by byte, so letters outside ASCII must match exactly.
 */
#include "app/console/caseless_search.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// A table, not a comparison: whether a byte is a capital is unpredictable.
constexpr std::array<unsigned char, 256> fold_table = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i) {
        table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
    }
    return table;
}();

char folded(char c) {
    return static_cast<char>(fold_table[static_cast<unsigned char>(c)]);
}

bool is_lower_letter(char c) {
    return c >= 'a' && c <= 'z';
}

// Comparisons allowed per character the filter has moved past, before it
// gives way.
constexpr std::size_t comparisons_per_character = 4;

}  // namespace

CaselessSearch::CaselessSearch(std::string_view needle) {
    needle_.reserve(needle.size());
    for (const char c : needle) {
        needle_.push_back(folded(c));
    }
    const std::size_t m = needle_.size();
    // Indexed by prefix length, hence one entry more than the needle has characters: "abab" gives
    // 0, 0, 0, 1, 2.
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

bool CaselessSearch::matches_at(std::string_view text, std::size_t at,
                                std::size_t& compared) const {
    // Needles of one or two characters have no middle and match at once.
    for (std::size_t i = 1; i + 1 < needle_.size(); ++i) {
        ++compared;
        if (folded(text[at + i]) != needle_[i]) {
            return false;
        }
    }
    return true;
}

std::size_t CaselessSearch::find(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    // The test of `from` comes first, so the unsigned subtraction cannot wrap.
    if (m == 0 || from > text.size() || text.size() - from < m) {
        return std::string_view::npos;
    }
    const char first = needle_.front();
    const char last = needle_.back();
    // The last place a match can start.
    const std::size_t end = text.size() - m;
    std::size_t compared = 0;
    std::size_t at = from;
    // Adding m leaves room at the start: a needle of 10 may cost 40 comparisons before any ground
    // is covered.
    const auto too_many = [&] { return compared > comparisons_per_character * (at - from + m); };
#ifdef __SSE2__
    // A lower-case letter with 0x20 set is itself, a capital becomes its
    // lower case, and no other byte becomes a letter: one OR folds a letter.
    const __m128i first_fold = _mm_set1_epi8(static_cast<char>(is_lower_letter(first) ? 0x20 : 0));
    const __m128i last_fold = _mm_set1_epi8(static_cast<char>(is_lower_letter(last) ? 0x20 : 0));
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i lasts = _mm_set1_epi8(last);
    // All 16 starts must be possible ones; the second load then ends at or before the text's last
    // byte.
    for (; at + 16 <= end + 1; at += 16) {
        const __m128i starts = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)), first_fold);
        const __m128i ends = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + m - 1)), last_fold);
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, firsts), _mm_cmpeq_epi8(ends, lasts))));
        while (candidates != 0) {
            // The lowest bit is the earliest start, so the first match is the one returned.
            const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (matches_at(text, place, compared)) {
                return place;
            }
            candidates &= candidates - 1;
        }
        if (too_many()) {
            // `at` is still this block's start: its places are looked at again, but no match is
            // skipped.
            return find_by_prefixes(text, at);
        }
    }
#endif
    // Takes the last starts, too few for a block, or all of them without SSE2.
    for (; at <= end; ++at) {
        if (folded(text[at]) == first && folded(text[at + m - 1]) == last &&
            matches_at(text, at, compared)) {
            return at;
        }
        if (too_many()) {
            return find_by_prefixes(text, at);
        }
    }
    return std::string_view::npos;
}

std::size_t CaselessSearch::find_by_prefixes(std::string_view text, std::size_t from) const {
    const std::size_t m = needle_.size();
    std::size_t matched = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = folded(text[i]);
        while (matched > 0 && c != needle_[matched]) {
            // Keeps the longest part still matching, without going back in the text. For "aab" in
            // "aaab", the third 'a' drops matched from 2 to 1 and raises it to 2 again; 'b'
            // completes the match at 1.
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
