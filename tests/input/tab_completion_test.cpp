// Completing the word before the cursor: the candidates the game's newest
// lines give and their order, and the keys that walk them.
#include "input/tab_completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/recent_words.h"

namespace {

struct CandidatesCase {
    // Becomes part of the test's name, so googletest needs it unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> lines;  // oldest first
    std::string prefix;
    std::vector<std::string> expected;
};

// Googletest finds this by the argument's type when it prints a parameter; without it a failure
// would show the struct as raw bytes.
void PrintTo(const CandidatesCase& c, std::ostream* os) {
    *os << c.name;
}

// Order has two levels: words with a capital come before the others, and within each group the
// newest comes first. In the first row "beetle" is newer than "Beatrice" but still comes after it.
// The last row sets the length limit: its second word has 32 letters and is offered, its first has
// 33 and is not.
const CandidatesCase candidates_cases[] = {
    {"names_before_other_words",
     {"Beatrice waves.", "A beetle crawls by.", "Beezlebub arrives."},
     "be",
     {"Beezlebub", "Beatrice", "beetle"}},
    {"newest_line_first", {"Bob leaves north.", "Boris arrives."}, "Bo", {"Boris", "Bob"}},
    {"later_in_a_line_is_newer", {"Bob hits Boris."}, "Bo", {"Boris", "Bob"}},
    {"typed_in_any_letter_case", {"Beezlebub arrives."}, "bEE", {"Beezlebub"}},
    {"each_word_once_as_written", {"Bob", "bob says hi", "Bob"}, "bo", {"Bob", "bob"}},
    {"a_word_no_longer_than_the_typed_one_is_none", {"Bob and Bobby"}, "Bob", {"Bobby"}},
    {"nothing_typed_completes_nothing", {"Bob"}, "", {}},
    {"no_word_starts_so", {"Bob"}, "Zed", {}},
    {"punctuation_ends_a_word", {"Rook's sword: sharp!"}, "Ro", {"Rook"}},
    {"digits_and_underscores_inside_a_word", {"orc_2 and orc3 snarl"}, "orc", {"orc3", "orc_2"}},
    {"a_word_starts_with_a_letter", {"_secret 2nd"}, "se", {}},
    {"words_past_ascii_cannot_be_sent", {"Zo\xc3\xab and Zorro"}, "Zo", {"Zorro"}},
    {"a_word_longer_than_a_name_is_left_out",
     {"Abcdefghijklmnopqrstuvwxyzabcdefg Abcdefghijklmnopqrstuvwxyzabcdef"},
     "Abc",
     {"Abcdefghijklmnopqrstuvwxyzabcdef"}},
};

class Candidates : public testing::TestWithParam<CandidatesCase> {};

TEST_P(Candidates, FromTheNewestLines) {
    RecentWords words;
    for (const std::string& line : GetParam().lines) {
        words.add_line(line);
    }
    EXPECT_EQ(words.candidates(GetParam().prefix), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(RecentWords, Candidates, testing::ValuesIn(candidates_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecentWords, KeepTheWordsOfTheLastThousandLines) {
    RecentWords words;
    words.add_line("Zanzibar waves.");
    // Starts at 1 because the Zanzibar line is already in: the loop brings the total to exactly
    // lines_kept, so the oldest line is still there. The filler lines are all alike, yet each one
    // counts towards the limit.
    for (std::size_t i = 1; i < RecentWords::lines_kept; ++i) {
        words.add_line("The orc swings at you and misses.");
    }
    EXPECT_EQ(words.candidates("Zan"), std::vector<std::string>{"Zanzibar"});
    // One line over the limit, which pushes out the oldest and its words with it.
    words.add_line("The orc swings at you and misses.");
    EXPECT_EQ(words.candidates("Zan"), std::vector<std::string>{});
}

// A megabyte line keeps its first kilobyte of words; its words do not push
// out other lines'.
TEST(RecentWords, ALongLineKeepsItsFirstWords) {
    RecentWords words;
    words.add_line("Rook waits.");
    std::string line;
    for (int i = 0; line.size() < (std::size_t{1} << 20); ++i) {
        line += "word" + std::to_string(i) + " ";
    }
    words.add_line(line);
    // word10 itself is no longer than the prefix, so word100 to word109 remain and the last in the
    // line is the newest. The words up to word99 take 690 bytes with their spaces, so word109 ends
    // within the first kilobyte, while word1000 starts near byte 7890.
    EXPECT_EQ(words.candidates("word10").front(), "word109");
    EXPECT_EQ(words.candidates("word1000"), std::vector<std::string>{});
    EXPECT_EQ(words.candidates("Ro"), std::vector<std::string>{"Rook"});
}

TEST(RecentWords, AtMostAHundredCandidatesTheNewest) {
    RecentWords words;
    for (int i = 0; i < 150; ++i) {
        // Both words match "na" in any letter case, so 300 words compete for the places.
        words.add_line("Name" + std::to_string(i) + " and name" + std::to_string(i));
    }
    const std::vector<std::string> found = words.candidates("na");
    // Stops the test here on a wrong size, since front() and back() need a vector that is not
    // empty.
    ASSERT_EQ(found.size(), RecentWords::most_candidates);
    EXPECT_EQ(found.front(), "Name149");
    // Name149 down to Name50 is a hundred words: the capitalised ones fill the whole list, and no
    // lower-case one gets in even from the newest line.
    EXPECT_EQ(found.back(), "Name50");
}

// The keys, pressed in turn on an entry that starts as typed.
enum class Key { tab, shift_tab, escape, other };

struct Press {
    Key key;
    // What the entry holds after it ("|" marks the cursor); "unchanged"
    // when the key did nothing to it and keeps its usual meaning.
    const char* expected;
};

struct CyclingCase {
    const char* name;
    const char* typed;  // "|" marks the cursor
    std::vector<Press> presses;
};

void PrintTo(const CyclingCase& c, std::ostream* os) {
    *os << c.name;
}

// The text must hold a "|": without one, find gives npos and erase throws. The cursor is a byte
// offset, which is also right after the mark is gone: "kill Bee|" gives 8, and the row with the
// two-byte letter gives 12 for 11 characters.
EntryText with_cursor(std::string marked) {
    const std::size_t cursor = marked.find('|');
    marked.erase(cursor, 1);
    return {marked, cursor};
}

std::string marked(const EntryText& entry) {
    return entry.text.substr(0, entry.cursor) + "|" + entry.text.substr(entry.cursor);
}

// Stands for an empty optional from the completion. The test compares it as a string, not by its
// address.
const char* const unchanged = "unchanged";

// Candidates for "Bee": Beezlebub, Beelzebub, then beetle.
const CyclingCase cycling_cases[] = {
    {"tab_completes_the_word", "kill Bee|", {{Key::tab, "kill Beezlebub|"}}},
    {"tab_again_the_next_and_round",
     "kill Bee|",
     {{Key::tab, "kill Beezlebub|"},
      {Key::tab, "kill Beelzebub|"},
      {Key::tab, "kill beetle|"},
      {Key::tab, "kill Beezlebub|"}}},
    {"shift_tab_the_one_before",
     "kill Bee|",
     {{Key::tab, "kill Beezlebub|"},
      {Key::shift_tab, "kill beetle|"},
      {Key::shift_tab, "kill Beelzebub|"}}},
    {"escape_brings_back_what_was_typed",
     "kill Bee|",
     {{Key::tab, "kill Beezlebub|"},
      {Key::tab, "kill Beelzebub|"},
      {Key::escape, "kill Bee|"},
      {Key::escape, unchanged}}},
    {"another_key_keeps_the_completion",
     "kill Bee|",
     {{Key::tab, "kill Beezlebub|"},
      {Key::other, "kill Beezlebub|"},
      {Key::escape, unchanged},
      {Key::shift_tab, unchanged}}},
    {"the_word_before_the_cursor_and_the_rest_kept",
     "kill Bee| now",
     {{Key::tab, "kill Beezlebub| now"}, {Key::escape, "kill Bee| now"}}},
    {"any_letter_case", "kill bee|", {{Key::tab, "kill Beezlebub|"}}},
    {"an_empty_line_has_nothing", "|", {{Key::tab, unchanged}, {Key::shift_tab, unchanged}}},
    {"no_word_before_the_cursor", "kill |", {{Key::tab, unchanged}}},
    {"the_cursor_before_the_word", "|Bee", {{Key::tab, unchanged}}},
    {"no_candidate", "kill Xyz|", {{Key::tab, unchanged}, {Key::escape, unchanged}}},
    {"only_shift_tab_or_escape_start_nothing",
     "kill Bee|",
     {{Key::shift_tab, unchanged}, {Key::escape, unchanged}}},
    {"after_another_key_tab_completes_anew",
     "kill Bee|",
     {{Key::tab, "kill Beezlebub|"}, {Key::other, "kill Beezlebub|"}, {Key::tab, unchanged}}},
    {"text_past_ascii_before_the_word",
     "dis Zo\xc3\xab Bee|",
     {{Key::tab, "dis Zo\xc3\xab Beezlebub|"}}},
};

class Cycling : public testing::TestWithParam<CyclingCase> {
  protected:
    // Beezlebub stands later in the newest line, so it comes before Beelzebub; beetle has no
    // capital and comes last.
    Cycling() {
        words.add_line("A beetle crawls by.");
        words.add_line("Beelzebub and Beezlebub arrive.");
    }

    RecentWords words;
};

TEST_P(Cycling, ThroughTheCandidates) {
    // One object serves all the presses of a row, because the cycle lives in it between calls.
    TabCompletion completion;
    EntryText entry = with_cursor(GetParam().typed);
    int number = 0;
    for (const Press& press : GetParam().presses) {
        std::optional<EntryText> shown;
        switch (press.key) {
            case Key::tab:
                shown = completion.next(entry, words);
                break;
            case Key::shift_tab:
                // Going back and restoring take no words: they work only on a completion that an
                // earlier Tab began, so with none under way they return nothing.
                shown = completion.previous(entry);
                break;
            case Key::escape:
                shown = completion.restore(entry);
                break;
            case Key::other:
                // Ending returns nothing and leaves the text alone, so the entry itself stands in
                // as the result to compare.
                completion.end();
                shown = entry;
                break;
        }
        ++number;
        // An empty result means the key was not used. The entry is left as it was for the next
        // press.
        if (std::string(press.expected) == unchanged) {
            EXPECT_EQ(shown, std::nullopt) << "press " << number;
        } else {
            ASSERT_TRUE(shown.has_value()) << "press " << number;
            EXPECT_EQ(marked(*shown), press.expected) << "press " << number;
            // The result is fed back as the entry for the next press, as a real command line would
            // hold it. A cycle goes on only while the entry still matches what the completion last
            // gave.
            entry = *shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TabCompletion, Cycling, testing::ValuesIn(cycling_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class TabCompletionTest : public testing::Test {
  protected:
    TabCompletionTest() { words.add_line("Beelzebub and Beezlebub arrive."); }

    RecentWords words;
    TabCompletion completion;
};

// A command sent, a history step or a click: the next Tab completes what
// the entry holds now, and Shift+Tab or Escape do nothing to it.
TEST_F(TabCompletionTest, AnEntryChangedMeanwhileStartsAfresh) {
    ASSERT_TRUE(completion.next(with_cursor("kill Bee|"), words));
    EXPECT_EQ(completion.previous(with_cursor("look|")), std::nullopt);
    // Differs from the completed text by just one space, which is enough for Escape to do nothing.
    EXPECT_EQ(completion.restore(with_cursor("kill Beezlebub |")), std::nullopt);
    // No end() was called: the changed entry alone makes this Tab look up its candidates again,
    // and only Beelzebub starts with "Beel".
    const std::optional<EntryText> fresh = completion.next(with_cursor("cast Beel|"), words);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(marked(*fresh), "cast Beelzebub|");
}

// The candidates are those of the first Tab: lines that arrive while the
// player cycles do not move what the next Tab gives.
TEST_F(TabCompletionTest, LinesArrivingDuringACompletionChangeNothingOfIt) {
    std::optional<EntryText> shown = completion.next(with_cursor("kill Bee|"), words);
    ASSERT_TRUE(shown);
    words.add_line("Beeblebrox appears.");
    shown = completion.next(*shown, words);
    ASSERT_TRUE(shown);
    // Had the list been taken again, Beeblebrox would have come first and shifted the others.
    EXPECT_EQ(marked(*shown), "kill Beelzebub|");
    completion.end();
    shown = completion.next(with_cursor("kill Bee|"), words);
    // A completion begun after the end sees the new line, whose name is now the newest and comes
    // first.
    EXPECT_EQ(marked(*shown), "kill Beeblebrox|");
}

}  // namespace
