/*
 * Checks how a game line is searched for prompts, stats, war news, the room and hunting names. A
 * table of lines states the exact list of findings, whose order is fixed by the recognisers and
 * not by where the texts stand in the line. The helpers build expected findings, and the tests
 * share one RecogniserTable. Login detection is tested apart, against an RE2 pattern on thousands
 * of generated lines.
 */
#include "game/recogniser_table.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <random>
#include <string>
#include <vector>

#include "support/game_printers.h"

namespace {

// Built on first use and kept for the whole run, so the patterns are compiled once. Sharing it is
// sound because the tests only see it as const.
const RecogniserTable& table() {
    static const RecogniserTable patterns;
    return patterns;
}

// RE2 reports a bad pattern through ok() and does not throw, so without this check a broken
// pattern would look like lines that simply do not match.
TEST(RecogniserTable, EveryPatternCompiles) {
    EXPECT_TRUE(table().ok());
}

struct LineCase {
    const char* name;
    std::string clean;
    std::vector<Finding> found;
};

class LineRecognisers : public testing::TestWithParam<LineCase> {};

TEST_P(LineRecognisers, FindInOrder) {
    EXPECT_EQ(table().find_in_line(GetParam().clean), GetParam().found);
}

// The text is kept beside the number because it can differ from it: "007" stays "007" while the
// number is 7. For class and team the number stays 0.
StatFound stat(Stat which, const char* text, std::int64_t number = 0) {
    return {which, text, number};
}

// An empty list stands for NONE in the line; a list holding one empty string stands for a blank
// name. The cases below keep the two apart.
HuntFound hunt(std::vector<std::string> hunting, std::vector<std::string> hunted_by) {
    return {std::move(hunting), std::move(hunted_by)};
}

// Level is reported before class even when the line names the class first. A stat takes its first
// match, the room its last phrase, and hunting runs to the last "Hunted:" that has a character
// after it. A number above 9223372036854775807 drops only its own recogniser's finding. Words stop
// at a hyphen but go on through underscores and digits, so "Dark-elf" gives "Dark" and "red_2"
// stays whole. Literals such as "\x1c" "37" are split because a hex escape swallows every hex
// digit that follows it.
const LineCase line_cases[] = {
    {"nothing", "You see a sword.", {}},
    {"prompt", "HP: 37/50  SP: 12/40", {HpSp{37, 50, 12, 40}}},
    {"prompt_needs_white_space_before_sp", "HP:37/50SP:12/40", {}},
    {"prompt_with_separator_controls",
     "HP:\x1c"
     "37/50\x1f"
     "SP:\v12/40",
     {HpSp{37, 50, 12, 40}}},
    {"prompt_number_too_large", "HP: 9223372036854775808/50 SP: 1/2", {}},
    {"level_in_parentheses", "Level: (12)", {stat(Stat::level, "12", 12)}},
    {"level_without_parentheses", "Level: 12", {}},
    {"three_stats_on_one_line",
     "Class: Mage  Level: (3)  Credits: 250",
     {stat(Stat::level, "3", 3), stat(Stat::class_, "Mage"), stat(Stat::credits, "250", 250)}},
    {"label_keeps_leading_zeros", "Kills: 007", {stat(Stat::kills, "007", 7)}},
    {"first_match_counts", "Deaths: 1 Deaths: 2", {stat(Stat::deaths, "1", 1)}},
    {"class_and_team_words",
     "Team: red_2 Class: Dark-elf",
     {stat(Stat::class_, "Dark"), stat(Stat::team, "red_2")}},
    {"one_oversized_number_skips_only_its_recogniser",
     "Kills: 99999999999999999999 Deaths: 4",
     {stat(Stat::deaths, "4", 4)}},
    {"case_sensitive", "kills: 5 LEVEL: (2)", {}},
    {"war_begun", "WAR HAS BEGUN!", {WarStarted{}}},
    {"war_about_to_begin", "A team war is about to begin!", {WarStarted{}}},
    {"war_over", "The war is over!", {WarEnded{}}},
    {"war_won", "Red wins the war!", {WarEnded{}}},
    {"war_start_then_end_on_one_line",
     "WAR HAS BEGUN! The war is over!",
     {WarStarted{}, WarEnded{}}},
    {"room", "You are in: The Arena  ", {RoomFound{"The Arena"}}},
    {"room_after_last_phrase", "You are in: Hall You are in:\x1c Yard", {RoomFound{"Yard"}}},
    {"room_phrase_alone", "You are in:  \v", {}},
    {"hunting", "Hunt: Bob Hunted: NONE", {hunt({"Bob"}, {})}},
    {"hunting_none_any_case", "Hunt: nOnE Hunted: Eve", {hunt({}, {"Eve"})}},
    {"hunting_empty_name", "Hunt:   Hunted: Bob", {hunt({""}, {"Bob"})}},
    {"hunting_runs_to_last_hunted", "Hunt: A Hunted: B Hunted: C", {hunt({"A Hunted: B"}, {"C"})}},
    {"hunted_needs_a_character_after_it", "Hunt: A Hunted:", {}},
    {"everything",
     "HP: 1/2 SP: 3/4 Level: (5) Class: Thief Credits: 6 Kills: 7 Deaths: 8 Team: Blue "
     "WAR HAS BEGUN! Red wins the war! You are in: Pit Hunt: X Hunted: Y",
     {HpSp{1, 2, 3, 4}, stat(Stat::level, "5", 5), stat(Stat::class_, "Thief"),
      stat(Stat::credits, "6", 6), stat(Stat::kills, "7", 7), stat(Stat::deaths, "8", 8),
      stat(Stat::team, "Blue"), WarStarted{}, WarEnded{}, RoomFound{"Pit Hunt: X Hunted: Y"},
      hunt({"X"}, {"Y"})}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineRecognisers, testing::ValuesIn(line_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line feed between "big" and "war" breaks the match, while a carriage return is matched and
// then trimmed from the ends of both names.
TEST(RecogniserTable, DotNeverMatchesLineFeed) {
    EXPECT_TRUE(table().find_in_line("A big\nwar is about to begin!").empty());
    EXPECT_EQ(table().find_in_line("Hunt: A\rHunted: B\r"),
              std::vector<Finding>{hunt({"A"}, {"B"})})
        << "CR is an ordinary character to '.', and white space to the trim";
}

// The prompt may stand among other characters, and 0/0 is a valid reading. Other stats in the text
// do not make it a prompt.
TEST(RecogniserTable, PromptReadsOnlyHpAndSp) {
    EXPECT_EQ(table().find_prompt("[HP:5/9 SP:0/0] > "), (HpSp{5, 9, 0, 0}));
    EXPECT_FALSE(table().find_prompt("Kills: 5 > ").has_value());
}

// Phrases are found anywhere in the line, so colour codes around them do no harm, but case counts
// and "enters the game" needs its full stop.
TEST(RecogniserTable, LoginPhrases) {
    for (const char* line :
         {"Rook enters the game.", "You logged in successfully", "Welcome back, Rook!",
          "Last login: yesterday", "\x1b[32mWelcome back\x1b[0m"}) {
        EXPECT_TRUE(table().is_login(line)) << line;
    }
    for (const char* line : {"Rook enters the game", "Welcome Back", "last login", ""}) {
        EXPECT_FALSE(table().is_login(line)) << line;
    }
}

// The login phrases as the game's pattern writes them, for comparison with
// the search on lines made of phrases, pieces of them and near misses.
TEST(RecogniserTable, LoginFoundWhereThePatternFindsIt) {
    // Latin1 makes RE2 match byte by byte, so any mix of bytes in the generated lines is valid
    // input for it.
    const RE2 pattern(R"(enters the game\.|logged in successfully|Welcome back|Last login)",
                      RE2::Latin1);
    // Phrases are cut in two so that joins can complete or spoil them: "enters the game" followed
    // by "." is a login, followed by "X" it is not.
    const std::string pieces[] = {"enters the game", ".",        "X",        "logged in ",
                                  "successfully",    "Welcome",  " back",    "Last",
                                  " login",          "\x1b[32m", "\xc3\xa9", "enters the game.",
                                  "Welcome back"};
    // The fixed seed gives the same lines on every run. The engine's raw output is used with %
    // because the results of the standard distributions may differ between libraries.
    std::mt19937 random(20261217);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        // Gives 0 to 5 pieces, so empty lines are compared too.
        const int length = static_cast<int>(random() % 6);
        for (int i = 0; i < length; ++i) {
            line += pieces[random() % std::size(pieces)];
        }
        ASSERT_EQ(table().is_login(line), RE2::PartialMatch(line, pattern))
            << testing::PrintToString(line);
    }
}

// A line far longer than any the game sends, with every recogniser's text
// spread through it: the one pass over all of them must see each as the
// recognisers do one by one.
TEST(RecogniserTable, LongLineFindsEveryRecogniserInOrder) {
    // Four copies of this 256 KiB filler make the line a little over 1 MiB. The prompt stands last
    // in it yet must come first in the findings, and the hunted name runs to the end of the line,
    // taking in the other recognisers' texts.
    const std::string filler(std::size_t{256} * 1024, 'x');
    const std::string line = "Hunt: " + filler + " Hunted: Y " + filler + " Kills: 7 " + filler +
                             " Red wins the war! " + filler + " HP: 1/2 SP: 3/4";
    EXPECT_EQ(table().find_in_line(line),
              (std::vector<Finding>{
                  HpSp{1, 2, 3, 4}, stat(Stat::kills, "7", 7), WarEnded{},
                  hunt({filler}, {"Y " + filler + " Kills: 7 " + filler + " Red wins the war! " +
                                  filler + " HP: 1/2 SP: 3/4"})}));
}

// Neither byte is valid UTF-8 here, so a table that matched in UTF-8 mode would miss these names.
TEST(RecogniserTable, BytesAboveAsciiAreOrdinaryCharacters) {
    EXPECT_EQ(table().find_in_line("Hunt: \xff Hunted: \x80"),
              std::vector<Finding>{hunt({"\xff"}, {"\x80"})});
}

}  // namespace
