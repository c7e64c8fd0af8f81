/*
 * Keeps the words of the newest lines in a ring and finds completions in it. Adding a line reuses
 * the oldest slot once the ring is full, splits the text at gap bytes and packs the accepted words
 * along with a mask of their initials. A lookup walks the slots backwards, skips lines whose mask
 * lacks the prefix's initial, and passes the other lines' words to a collector that drops
 * duplicates and ranks capitalised words first. Both sides depend on the same packed layout and
 * initial bits, so they must change together.
 */
#include "input/recent_words.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

// What each byte is to a word. Characters past ASCII belong to the word
// they touch, which then is no word.
enum class Part : unsigned char { gap, ascii, foreign };

constexpr std::array<Part, 256> parts = [] {
    std::array<Part, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<char>(byte);
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        table[static_cast<std::size_t>(byte)] =
            word ? Part::ascii : (byte >= 0x80 ? Part::foreign : Part::gap);
    }
    return table;
}();

Part part_of(char c) {
    // Plain char may be signed: without the cast, a byte from 0x80 up could become a huge index.
    return parts[static_cast<unsigned char>(c)];
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_capital(char c) {
    return c >= 'A' && c <= 'Z';
}

char lower(char c) {
    return is_capital(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_caseless(std::string_view word, std::string_view prefix) {
    return word.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), word.begin(),
                      [](char p, char w) { return lower(p) == lower(w); });
}

std::uint32_t initial_bit(char letter) {
    // Takes letters only, which keeps the shift within 0 to 25: 'C' and 'c' both give bit 2.
    return std::uint32_t{1} << static_cast<unsigned>(lower(letter) - 'a');
}

// Gathers candidates in their order, each once.
class Gathered {
  public:
    // Reads prefix[0], so the prefix must not be empty; candidates() checks that first.
    explicit Gathered(std::string_view prefix) : prefix_(prefix), first_(lower(prefix[0])) {}

    void consider(std::string_view word) {
        if (word.size() <= prefix_.size() || lower(word[0]) != first_) {
            return;
        }
        std::vector<std::string_view>& group = is_capital(word[0]) ? names_ : others_;
        // Duplicates are matched by exact spelling, so "Orc" and "orc" can both be offered. The
        // views point into the stored lines, which stay unchanged during the lookup.
        if (group.size() < RecentWords::most_candidates && starts_with_caseless(word, prefix_) &&
            seen_.insert(word).second) {
            group.push_back(word);
        }
    }
    // Names come first in the result, so once they fill it no older line can add anything. Full
    // others do not end the search, since an older name would still displace one of them.
    bool names_full() const { return names_.size() >= RecentWords::most_candidates; }
    bool others_full() const { return others_.size() >= RecentWords::most_candidates; }

    std::vector<std::string> taken() const {
        std::vector<std::string> all(names_.begin(), names_.end());
        for (const std::string_view word : others_) {
            if (all.size() >= RecentWords::most_candidates) {
                break;
            }
            all.emplace_back(word);
        }
        return all;
    }

  private:
    std::string_view prefix_;
    char first_;
    std::vector<std::string_view> names_;
    std::vector<std::string_view> others_;
    std::unordered_set<std::string_view> seen_;
};

}  // namespace

bool is_word_character(char c) {
    return part_of(c) == Part::ascii;
}

void RecentWords::add_line(std::string_view text) {
    Line& line = lines_[next_];
    line.words.clear();
    line.name_initials = 0;
    line.other_initials = 0;
    next_ = (next_ + 1) % lines_kept;
    count_ = std::min(count_ + 1, lines_kept);
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        while (at < end && part_of(*at) == Part::gap) {
            ++at;
        }
        const char* const start = at;
        unsigned parts = 0;  // of those met in the word
        for (; at < end && part_of(*at) != Part::gap; ++at) {
            // One bit per kind met: a pure ASCII run leaves 2, while one touching a foreign byte
            // leaves 6 and fails the test below.
            parts |= 1U << static_cast<unsigned>(part_of(*at));
        }
        const auto length = static_cast<std::size_t>(at - start);
        if (length < 2 || length > longest_word ||
            parts != 1U << static_cast<unsigned>(Part::ascii) || !is_letter(*start)) {
            continue;
        }
        // The extra byte is for the length. The first word that does not fit ends the line, even
        // if a shorter one follows.
        if (line.words.size() + length + 1 > most_bytes_per_line) {
            return;
        }
        // "Bob to" is packed as "Bob", byte 3, "to", byte 2. The initial is marked only for a word
        // actually stored.
        line.words.append(start, length).push_back(static_cast<char>(length));
        (is_capital(*start) ? line.name_initials : line.other_initials) |= initial_bit(*start);
    }
}

std::vector<std::string> RecentWords::candidates(std::string_view prefix) const {
    if (prefix.empty() || !is_letter(prefix[0])) {
        return {};
    }
    const std::uint32_t initial = initial_bit(prefix[0]);
    Gathered gathered(prefix);
    // Newest first: lines from the last, and a line's words from its end.
    for (std::size_t back = 0; back < count_ && !gathered.names_full(); ++back) {
        // Adding lines_kept before subtracting keeps the unsigned sum from wrapping: with next_ at
        // 0, back 0 gives slot 999, the newest.
        const Line& line = lines_[(next_ + lines_kept - 1 - back) % lines_kept];
        const std::uint32_t wanted =
            line.name_initials | (gathered.others_full() ? 0 : line.other_initials);
        if ((wanted & initial) == 0) {
            continue;
        }
        const std::string_view words = line.words;
        for (std::size_t end = words.size(); end > 0;) {
            // The last byte is the length of the word before it; stepping to that word's start
            // lands just after the previous length byte.
            const auto length = static_cast<unsigned char>(words[end - 1]);
            const std::size_t start = end - 1 - length;
            gathered.consider(words.substr(start, length));
            end = start;
        }
    }
    return gathered.taken();
}
