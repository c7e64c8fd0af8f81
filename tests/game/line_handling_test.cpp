/*
 * Checks what a line or prompt from the server does to the console, the panel labels, the player
 * record and the login flag. A line passes through packet extraction, login detection and the
 * recognisers, and what is left of it is shown with a newline. A prompt is shown without one and
 * is read for HP and SP alone. The tests feed raw text in through `process_line` and
 * `process_prompt` and compare the results, with colour changes appearing as tags such as `<red>`.
 */
#include <gtest/gtest.h>

#include "game_client_fixture.h"

namespace {

using Lines = GameClientFixture;

// `name` becomes part of the test's name, where gtest accepts letters, digits and underscores and
// wants no duplicates.
struct BlankCase {
    const char* name;
    std::string text;
};

class BlankLines : public GameClientFixture, public testing::WithParamInterface<BlankCase> {};

// Goes through both entry points, as each has to drop blank text. Not even a newline may reach the
// console.
TEST_P(BlankLines, AreNeverShownNorExamined) {
    client->process_line(GetParam().text);
    client->process_prompt(GetParam().text);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(client->logged_in);
}

// Blank covers more than spaces and tabs: the carriage return, the vertical tab and the control
// characters 0x1c to 0x1f count too.
const BlankCase blank_lines[] = {
    {"empty", ""},
    {"spaces", "  "},
    {"tab_cr", "\t\r"},
    {"vertical_tab_and_separators", "\v\x1c\x1d\x1e\x1f"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BlankLines, testing::ValuesIn(blank_lines),
                         [](const auto& info) { return std::string(info.param.name); });

// Blankness is judged on what remains once the packet is cut out, here a space and 0x1c. The
// packet is applied all the same.
TEST_F(Lines, BlankAroundAPacketShowsNothing) {
    client->process_line(" " + packet("CLASS:Mage") + "\x1c");
    EXPECT_EQ(text_of("labels.class"), "Class: Mage");
    EXPECT_EQ(shown(), "");
}

TEST_F(Lines, ShownInColourWithANewline) {
    client->process_line("\x1b[31mHello\x1b[0m world");
    EXPECT_EQ(shown(), "<red>Hello<white> world\n");
}

// A line of colour codes is not blank, so it still yields its newline. No tag is written for it,
// since there is no text to colour; `<white>` appears with the next line's text.
TEST_F(Lines, OnlyColourCodesMakeAnEmptyLine) {
    client->process_line("\x1b[0m");
    client->process_line("next");
    EXPECT_EQ(shown(), "\n<white>next\n");
}

// `shown` is the output of `line` alone, its newline included; the test appends what the following
// line adds.
struct LineEndCase {
    const char* name;
    std::string line;
    std::string shown;
};

class LineEnds : public GameClientFixture, public testing::WithParamInterface<LineEndCase> {};

// Whatever a line's text ends with, a sequence cut short, a lone ESC or a
// colour change, its line end only ends the line.
TEST_P(LineEnds, EndTheLineWhateverItsTextEndsWith) {
    client->process_line(GetParam().line);
    // The second line starts with a colour code of its own. Were the unfinished sequence of the
    // first line still open, it would swallow the newline or this code, and `<blue>` would be
    // missing.
    client->process_line("\x1b[34mnext");
    EXPECT_EQ(shown(), GetParam().shown + "<blue>next\n");
}

// Sequences cut short come out as their raw bytes. A complete colour change at the end leaves no
// trace, because the next line sets blue before any text uses it, and the bell is dropped.
const LineEndCase line_ends[] = {
    {"cut_colour_code", "x\x1b[31", "<white>x\x1b[31\n"},
    {"cut_after_bracket", "x\x1b[", "<white>x\x1b[\n"},
    {"lone_escape", "x\x1b", "<white>x\x1b\n"},
    {"cut_intermediate", "x\x1b(", "<white>x\x1b(\n"},
    {"unended_title", "x\x1b]0;t", "<white>x\x1b]0;t\n"},
    {"colour_change_last", "\x1b[31mred\x1b[32m", "<red>red\n"},
    {"bell_last", "x\a", "<white>x\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineEnds, testing::ValuesIn(line_ends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lines, APacketIsCutOutOfTheText) {
    client->process_line("You see " + packet("CLASS:Mage") + "a sword.");
    EXPECT_EQ(shown(), "<white>You see a sword.\n");
    EXPECT_EQ(text_of("labels.class"), "Class: Mage");
}

// Both packets are cut from the text, giving `abc`, but the second one's fields are ignored: the
// class stays Mage and the team keeps its initial `--`.
TEST_F(Lines, OnlyTheFirstOfTwoPacketsIsApplied) {
    client->process_line("a" + packet("CLASS:Mage") + "b" + packet("CLASS:Thief|TEAM:Red") + "c");
    EXPECT_EQ(shown(), "<white>abc\n");
    EXPECT_EQ(text_of("labels.class"), "Class: Mage");
    EXPECT_EQ(text_of("labels.team"), "Team: --");
}

// A packet needs a body of at least one character, so the pair is treated as ordinary text.
TEST_F(Lines, MarkersWithNoBodyStayInTheText) {
    const std::string markers = start_marker + end_marker;
    client->process_line("x" + markers);
    EXPECT_EQ(shown(), "<white>x" + markers + "\n");
}

// The body here is the first end marker followed by `|CLASS:Mage`. The bar splits the marker off
// as a field without a colon, which is skipped, and the class is applied.
TEST_F(Lines, EmptyBodyPairsWithALaterEndMarker) {
    client->process_line(start_marker + end_marker + "|CLASS:Mage" + end_marker + "rest");
    EXPECT_EQ(text_of("labels.class"), "Class: Mage");
    EXPECT_EQ(shown(), "<white>rest\n");
}

// The packet sets kills to 1 and the recogniser then overwrites it with 2. In the opposite order
// the label would end at 1.
TEST_F(Lines, PacketsBeforeRecognisersOnTheSameLine) {
    client->process_line(packet("KILLS:1") + "Kills: 2");
    EXPECT_EQ(text_of("labels.kills"), "Kills: 2");
    EXPECT_EQ(client->player_state.kills, 2);
}

// `label` is the name `text_of` looks up, and `text` is the whole label, caption included.
struct RecogniserCase {
    const char* name;
    const char* line;
    const char* label;
    const char* text;
};

class Recognised : public GameClientFixture, public testing::WithParamInterface<RecogniserCase> {};

// Several cases share one line and look at different labels, so a failure names the finding that
// went missing.
TEST_P(Recognised, UpdatesThePanel) {
    client->process_line(GetParam().line);
    EXPECT_EQ(text_of(GetParam().label), GetParam().text);
}

// Each finding reaches its label, from a line as the server sends it; what
// the recognisers find, edge cases included, is the plain table's
// (recogniser_table_test).
const RecogniserCase recognised[] = {
    {"prompt_line_hp", "HP: 37/50  SP: 12/40", "hp_text", "37/50"},
    {"prompt_line_sp", "HP: 37/50  SP: 12/40", "sp_text", "12/40"},
    {"class", "Class: Mage  Level: (3)  Credits: 250", "labels.class", "Class: Mage"},
    {"level", "Class: Mage  Level: (3)  Credits: 250", "labels.level", "Level: 3"},
    {"credits", "Class: Mage  Level: (3)  Credits: 250", "labels.credits", "Credits: 250"},
    {"kills_after_colour_codes", "Kills:\x1b[31m5", "labels.kills", "Kills: 5"},
    {"deaths", "Deaths: 4", "labels.deaths", "Deaths: 4"},
    {"team", "Team: Blue", "labels.team", "Team: Blue"},
    {"room", "You are in: The Arena", "room_label", "Room: The Arena"},
    {"hunting", "Hunt: Bob Hunted: Eve", "hunt_label", "Hunting: Bob"},
    {"hunted_by", "Hunt: Bob Hunted: Eve", "hunted_label", "Hunted by: Eve"},
    {"read_without_characters_past_ascii", "Class: Mag\xc3\xa9 ", "labels.class", "Class: Mag"},
    {"room_read_without_characters_past_ascii", "You are in: Caf\xc3\xa9 Plaza", "room_label",
     "Room: Caf Plaza"},
    {"kills_after_a_symbol", "\xe2\x98\xa0 Kills: 5", "labels.kills", "Kills: 5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Recognised, testing::ValuesIn(recognised),
                         [](const auto& info) { return std::string(info.param.name); });

// The console shows every character; packets and login detection read the
// line's ASCII.
TEST_F(Lines, MultiByteTextIsShownAroundAPacket) {
    client->process_line("caf\xc3\xa9 " + packet("KILLS:3") + "\xe2\x82\xac");
    EXPECT_EQ(shown(), "<white>caf\xc3\xa9 \xe2\x82\xac\n");
    EXPECT_EQ(text_of("labels.kills"), "Kills: 3");
    // With the packet gone, a single character past ASCII is left. It has no ASCII part at all,
    // yet the line does not count as blank and is shown.
    client->process_line(packet("DEATHS:2") + "\xc3\xa9");
    EXPECT_EQ(text_of("labels.deaths"), "Deaths: 2");
    // The second line gets no tag, since the colour is still white.
    EXPECT_EQ(shown(), "<white>caf\xc3\xa9 \xe2\x82\xac\n\xc3\xa9\n");
    client->process_line("Welcome back, R\xc3\xb6k!");
    EXPECT_TRUE(client->logged_in);
}

// The prompt is read past its leading symbol, while the console keeps that symbol.
TEST_F(Lines, APromptPastAsciiIsReadForHpAndSp) {
    client->process_prompt("\xe2\x99\xa5 HP: 5/9 SP: 1/2 > ");
    EXPECT_EQ(text_of("hp_text"), "5/9");
    EXPECT_EQ(shown(), "<white>\xe2\x99\xa5 HP: 5/9 SP: 1/2 > ");
}

// Looks at the record instead of the labels. `0250` is stored as decimal 250, so the leading zero
// carries no meaning.
TEST_F(Lines, RecognisedNumbersAreStored) {
    client->process_line("Class: Mage  Level: (3)  Credits: 0250  Kills: 4 Deaths: 5 Team: Red");
    const PlayerState& s = client->player_state;
    EXPECT_EQ(s.class_, "Mage");
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.credits, 250);
    EXPECT_EQ(s.kills, 4);
    EXPECT_EQ(s.deaths, 5);
    EXPECT_EQ(s.team, "Red");
}

// The maximum has twenty digits and exceeds a signed 64-bit integer. The current value 1 would
// fit, but hp keeps its initial 0: the pair is not stored by halves.
TEST_F(Lines, OversizedNumberLeavesTheRecordAlone) {
    client->process_line("HP: 1/99999999999999999999 SP: 1/1");
    EXPECT_EQ(client->player_state.hp, 0);
    EXPECT_EQ(shown(), "<white>HP: 1/99999999999999999999 SP: 1/1\n") << "the line is shown";
}

using Prompts = GameClientFixture;

// The prompt leaves its row open, so `look` continues on it. The reset before `SP` already made
// the text white, and no further tag is needed.
TEST_F(Prompts, ShownWithoutANewlineAndReadForHpAndSp) {
    client->process_prompt("\x1b[32mHP: 37/50\x1b[0m SP: 12/40 > ");
    client->process_line("look");
    EXPECT_EQ(shown(), "<green>HP: 37/50<white> SP: 12/40 > look\n");
    EXPECT_EQ(text_of("hp_text"), "37/50");
    EXPECT_EQ(text_of("sp_text"), "12/40");
}

// The text holds a kill count, a login phrase and a packet, each of which would take effect in a
// line.
TEST_F(Prompts, RunNoOtherRecogniserNoPacketsAndNoLoginDetection) {
    client->process_prompt("Kills: (5) Welcome back " + packet("CLASS:Mage") + "> ");
    EXPECT_EQ(text_of("labels.kills"), "Kills: --");
    EXPECT_EQ(text_of("labels.class"), "Class: --");
    EXPECT_FALSE(client->logged_in);
}

using LoginDetection = GameClientFixture;

// The second phrase arrives when the flag is already set and is shown as plain text. Its line
// carries no tag because the colour has not changed since the first.
TEST_F(LoginDetection, NoticeComesBeforeTheLineOnce) {
    client->process_line("Last login: yesterday");
    client->process_line("Welcome back, Rook!");
    EXPECT_TRUE(client->logged_in);
    EXPECT_EQ(shown(),
              "<debug>[Login detected - sending MIP identification]\n"
              "<white>Last login: yesterday\nWelcome back, Rook!\n");
}

// Codes are not removed before the phrase is searched for: one between the words breaks the match,
// while codes around the phrase do no harm. The recognisers differ here, as they read
// `Kills:\x1b[31m5` as 5.
TEST_F(LoginDetection, LooksAtTheLineWithItsColourCodes) {
    client->process_line("Welcome\x1b[1m back");
    EXPECT_FALSE(client->logged_in);
    client->process_line("\x1b[32mWelcome back\x1b[0m");
    EXPECT_TRUE(client->logged_in);
}

// Login detection works on the text left after packets are cut out, here `Hello`, although the
// room label does receive the phrase.
TEST_F(LoginDetection, IgnoresPhrasesInsidePackets) {
    client->process_line(packet("ROOM:Welcome back") + "Hello");
    EXPECT_FALSE(client->logged_in);
    EXPECT_EQ(text_of("room_label"), "Room: Welcome back");
}

}  // namespace
