/*
 * Checks the console's text search from the bottom up: CaselessSearch on plain strings, then
 * find_next and find_previous over a Scrollback of several blocks, then matches_in_line on a
 * single line. Tables hold the edge cases, and a run of random texts compares the fast search with
 * a plain one that tries every place. Offsets and columns count bytes, and the end of a range is
 * one past its last byte.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/console/caseless_search.h"
#include "app/console/console_printers.h"
#include "app/console/scrollback_find.h"

namespace {

constexpr auto npos = std::string_view::npos;

// The result is an offset into the whole text, not one relative to the starting offset; npos means
// no match.
struct SearchCase {
    const char* name;
    std::string needle;
    std::string text;
    std::size_t from;
    std::size_t found;
};

// GoogleTest finds this by the argument's type and prints the name instead of texts thousands of
// characters long.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

// Every place starts and ends like the needle: the filter lets all through.
const std::string repeats = std::string(3000, 'a');
const std::string needle_in_repeats = std::string(40, 'a') + "b" + std::string(40, 'a');

// "[" and "{" differ in the same single bit as a capital and its small letter, so folding by that
// bit alone would wrongly match at 0 in "{[". In the long cases the needle's "b" has 40 letters
// before it: with the text's "b" at 3040 the match starts at 3000, and with the "B" at 3000 it
// starts at 2960.
const SearchCase search_cases[] = {
    {"at_the_start", "orc", "orc here", 0, 0},
    {"in_the_middle", "orc", "an orc here", 0, 3},
    {"at_the_end", "orc", "an orc", 0, 3},
    {"case_ignored_in_the_text", "orc", "an ORC", 0, 3},
    {"case_ignored_in_the_needle", "OrC", "an orc", 0, 3},
    {"only_letters_fold", "[", "{[", 0, 1},
    {"not_there", "troll", "an orc", 0, npos},
    {"empty_needle_matches_nowhere", "", "text", 0, npos},
    {"needle_longer_than_text", "orcs", "orc", 0, npos},
    {"from_past_a_match", "orc", "orc orc", 1, 4},
    {"from_past_the_end", "o", "orc", 4, npos},
    {"overlapping_from_inside", "aa", "aaa", 1, 1},
    {"self_overlapping_needle", "abab", "abaabab", 0, 3},
    {"control_characters", "\r\x1b", "a\r\x1b[m", 0, 1},
    {"repeats_hand_over", needle_in_repeats, repeats + needle_in_repeats, 0, 3000},
    {"repeats_hand_over_and_find_nothing", needle_in_repeats, repeats, 0, npos},
    {"repeats_in_capitals", needle_in_repeats, std::string(3000, 'A') + "B" + repeats, 0, 2960},
};

class Searching : public testing::TestWithParam<SearchCase> {};

TEST_P(Searching, FindsTheFirstMatchFrom) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(CaselessSearch(c.needle).find(c.text, c.from), c.found);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(CaselessSearch, Searching, testing::ValuesIn(search_cases),
                         [](const auto& info) { return std::string(info.param.name); });

std::size_t naive_find(const std::string& needle, const std::string& text, std::size_t from) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(c)); };
    // Adding the needle's size to the place, rather than subtracting it from the text's size,
    // keeps the unsigned arithmetic from wrapping when the needle is the longer one. An empty
    // needle skips the loop and gives npos.
    for (std::size_t at = from; !needle.empty() && at + needle.size() <= text.size(); ++at) {
        bool equal = true;
        for (std::size_t i = 0; i < needle.size() && equal; ++i) {
            equal = lower(text[at + i]) == lower(needle[i]);
        }
        if (equal) {
            return at;
        }
    }
    return npos;
}

// Small alphabets make the repeats that send the scan to its second way.
TEST(CaselessSearchRandom, AgreesWithComparingEveryPlace) {
    // The seed is fixed, so a failing round comes back on the next run.
    std::mt19937 random(3);
    const std::string alphabet = "aAbB";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    const auto random_text = [&](std::size_t length) {
        std::string text(length, 'a');
        for (char& c : text) {
            c = alphabet[pick(random)];
        }
        return text;
    };
    std::uniform_int_distribution<std::size_t> needle_length(1, 8);
    for (int round = 0; round < 3000; ++round) {
        const std::string needle = random_text(needle_length(random));
        const std::string text = random_text(200);
        // Six starts in each text of 200: 0, 37, 74, 111, 148 and 185.
        for (std::size_t from = 0; from < text.size(); from += 37) {
            ASSERT_EQ(CaselessSearch(needle).find(text, from), naive_find(needle, text, from))
                << needle << " in " << text << " from " << from;
        }
    }
}

// Blocks of 12 characters: the five lines lie in blocks of their own.
class ScrollbackFind : public testing::Test {
  protected:
    ScrollbackFind() {
        // The last line has no line end and so is still open; the searches must find text in it as
        // well.
        text.append("an orc\nthe Orc and\nwolves\nan orc, an orc\nlast", ColourTag::white);
    }

    std::optional<TextRange> next(const std::string& needle, TextPosition from) const {
        return find_next(text, CaselessSearch(needle), from);
    }
    // The bound is on the match's end, not its start: a match may end exactly at the position but
    // not after it.
    std::optional<TextRange> previous(const std::string& needle, TextPosition before) const {
        return find_previous(text, CaselessSearch(needle), before);
    }

    Scrollback text{{.storage = 1 << 20, .block = 12, .longest_line = 100}};
};

TEST_F(ScrollbackFind, TheTextSpansSeveralBlocks) {
    EXPECT_EQ(text.block_count(), 5u);
}

TEST_F(ScrollbackFind, NextMatchFromAPosition) {
    const struct {
        const char* name;
        std::string needle;
        TextPosition from;
        std::optional<TextRange> found;
    } cases[] = {
        {"from_the_start", "orc", {0, 0}, TextRange{{0, 3}, {0, 6}}},
        {"at_the_position", "orc", {0, 3}, TextRange{{0, 3}, {0, 6}}},
        {"next_line_in_any_case", "orc", {0, 4}, TextRange{{1, 4}, {1, 7}}},
        {"into_the_next_block", "orc", {1, 5}, TextRange{{3, 3}, {3, 6}}},
        {"second_on_a_line", "orc", {3, 4}, TextRange{{3, 11}, {3, 14}}},
        {"the_open_line", "ast", {0, 0}, TextRange{{4, 1}, {4, 4}}},
        {"none_after", "orc", {3, 12}, std::nullopt},
        {"never_across_a_line_end", "andwolves", {0, 0}, std::nullopt},
        {"at_the_very_start", "an", {0, 0}, TextRange{{0, 0}, {0, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next(c.needle, c.from), c.found) << c.name;
    }
}

TEST_F(ScrollbackFind, PreviousMatchBeforeAPosition) {
    const struct {
        const char* name;
        std::string needle;
        TextPosition before;
        std::optional<TextRange> found;
    } cases[] = {
        {"from_the_end", "orc", {4, 4}, TextRange{{3, 11}, {3, 14}}},
        {"ending_at_the_position", "orc", {3, 14}, TextRange{{3, 11}, {3, 14}}},
        {"not_ending_after_it", "orc", {3, 13}, TextRange{{3, 3}, {3, 6}}},
        {"into_the_previous_block", "orc", {3, 3}, TextRange{{1, 4}, {1, 7}}},
        {"first_block", "orc", {1, 4}, TextRange{{0, 3}, {0, 6}}},
        {"none_before", "orc", {0, 5}, std::nullopt},
        {"past_the_end_clamps", "last", {99, 0}, TextRange{{4, 0}, {4, 4}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(previous(c.needle, c.before), c.found) << c.name;
    }
}

// Columns count bytes of UTF-8; a match always covers whole characters,
// and only ASCII letters have a case to ignore.
TEST(ScrollbackFindMultiByte, MatchesCoverWholeCharacters) {
    Scrollback text;
    // The literal is cut before the "5" because a hex escape would take that digit in. On the
    // first line the box character fills columns 0 to 2, "C" is at 4, the accented letter at 7 and
    // 8, the currency sign at 10 to 12 and "5" at 13.
    text.append(
        "\xe2\x94\x80 Caf\xc3\xa9 \xe2\x82\xac"
        "5\n\xc3\x89t\xc3\xa9",
        ColourTag::white);
    const struct {
        const char* name;
        std::string needle;
        std::optional<TextRange> found;
    } cases[] = {
        {"word_with_an_accent", "caf\xc3\xa9", TextRange{{0, 4}, {0, 9}}},
        {"currency_sign",
         "\xe2\x82\xac"
         "5",
         TextRange{{0, 10}, {0, 14}}},
        {"after_a_box_drawing_character", "\xe2\x94\x80 c", TextRange{{0, 0}, {0, 5}}},
        {"accented_capital_keeps_its_case", "\xc3\xa9t", std::nullopt},
        {"next_line", "t\xc3\xa9", TextRange{{1, 2}, {1, 5}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_next(text, CaselessSearch(c.needle), {0, 0}), c.found) << c.name;
    }
}

TEST(LineMatches, AreLeftToRightAndDoNotOverlap) {
    using Matches = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(matches_in_line("an orc, an ORC", CaselessSearch("orc")),
              (Matches{{3, 6}, {11, 14}}));
    // Each search goes on from the end of the last match, so the match at 1 is passed over and the
    // fifth letter is left alone.
    EXPECT_EQ(matches_in_line("aaaaa", CaselessSearch("aa")), (Matches{{0, 2}, {2, 4}}));
    EXPECT_EQ(matches_in_line("abc", CaselessSearch("")), Matches{});
}

}  // namespace
