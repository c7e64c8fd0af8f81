/*
 * Checks how text with terminal escape sequences is split into coloured runs, and how often a bell
 * may sound. Most cases go through pieces(), which calls split_sgr() and copies its runs into
 * values that compare and print well. Three tables cover the basic colours, the extended ones and
 * sequences that are hidden or left as text. Separate tests look at state between calls, very
 * large input, the bell flag and the limiter, which is driven with made-up times.
 */
#include "app/console/sgr_colouring.h"

#include "app/bell_limiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Piece {
    ColourTag tag;
    std::string text;
    Rgb rgb{};
    // Compares rgb as well, also for tags that do not use it, so both sides must leave it at its
    // default there.
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* os) {
    *os << colour_tag_name(piece.tag);
    if (piece.tag == ColourTag::rgb) {
        *os << "(" << int{piece.rgb.red} << "," << int{piece.rgb.green} << ","
            << int{piece.rgb.blue} << ")";
    }
    *os << ":\"" << piece.text << '"';
}

std::vector<Piece> pieces(std::string_view text) {
    std::vector<Piece> out;
    for (const ColourRun& run : split_sgr(text).runs) {
        // The rgb value of a run with a table tag is replaced by the default, so the tests do not
        // depend on what split_sgr() leaves in it.
        out.push_back(
            {run.tag, std::string(run.text), run.tag == ColourTag::rgb ? run.rgb : Rgb{}});
    }
    return out;
}

struct SgrCase {
    const char* name;
    std::string input;
    std::vector<Piece> expected;
};

using enum ColourTag;

Piece in_rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::string text) {
    return {ColourTag::rgb, std::move(text), {red, green, blue}};
}

class SgrColouring : public testing::TestWithParam<SgrCase> {};

TEST_P(SgrColouring, SplitsTextIntoColouredPieces) {
    EXPECT_EQ(pieces(GetParam().input), GetParam().expected);
}

// A sequence ends the current piece even when the colour stays: a red "a", a bold code and "b"
// give two red pieces. Parameters apply from left to right, so 32;0 ends as white. Unknown ones
// such as 031, 41 and 39 leave the colour alone, and a sequence without its final byte remains as
// text.
const SgrCase table_colours[] = {
    {"plain_text_is_white", "Hello", {{white, "Hello"}}},
    {"empty_text_gives_nothing", "", {}},
    {"bold_red", "\x1b[1;31mHello", {{red, "Hello"}}},
    {"reset_then_green", "\x1b[0;32mgo", {{green, "go"}}},
    {"last_recognised_parameter_wins", "\x1b[32;0mx", {{white, "x"}}},
    {"bold_alone_keeps_colour", "\x1b[31ma\x1b[1mb", {{red, "a"}, {red, "b"}}},
    {"black_tag_kept_for_display_as_white", "\x1b[30mdark", {{black, "dark"}}},
    {"empty_parameters_removed_without_effect", "a\x1b[;mb", {{white, "a"}, {white, "b"}}},
    {"leading_zero_is_not_red", "\x1b[031mx", {{white, "x"}}},
    {"background_ignored", "\x1b[31;41mx", {{red, "x"}}},
    {"default_foreground_39_ignored", "\x1b[31m\x1b[39mx", {{red, "x"}}},
    {"every_table_colour",
     "\x1b[31mr\x1b[32mg\x1b[33my\x1b[34mb\x1b[35mm\x1b[36mc\x1b[37mw",
     {{red, "r"},
      {green, "g"},
      {yellow, "y"},
      {blue, "b"},
      {magenta, "m"},
      {cyan, "c"},
      {white, "w"}}},
    {"only_codes_gives_nothing", "\x1b[0m\x1b[31m", {}},
    {"three_runs",
     "\x1b[31mred \x1b[32mgreen \x1b[0mplain",
     {{red, "red "}, {green, "green "}, {white, "plain"}}},
    {"unterminated_sequence_is_text", "\x1b[31", {{white, "\x1b[31"}}},
};

INSTANTIATE_TEST_SUITE_P(TableColours, SgrColouring, testing::ValuesIn(table_colours),
                         [](const auto& info) { return std::string(info.param.name); });

// Indexes from 16 to 231 form a cube of six levels: 34 - 16 = 18 is 0 * 36 + 3 * 6 + 0, so green
// has level 3, which is 55 + 3 * 40 = 175. Greys start at 8 and rise by 10, so 255 gives 8 + 23 *
// 10 = 238. The numbers after 38 or 48 belong to that code and must not be read as codes
// themselves: 34 in 48;5;34 is not blue. After an unknown mode reading goes on, so 38;7;31 is red.
const SgrCase extended_colours[] = {
    {"bright_colours_as_their_table_tags",
     "\x1b[91mr\x1b[92mg\x1b[93my\x1b[94mb\x1b[95mm\x1b[96mc\x1b[97mw\x1b[90mk",
     {{red, "r"},
      {green, "g"},
      {yellow, "y"},
      {blue, "b"},
      {magenta, "m"},
      {cyan, "c"},
      {white, "w"},
      {black, "k"}}},
    {"index_34_is_green_not_blue", "\x1b[38;5;34mx", {in_rgb(0, 175, 0, "x")}},
    {"24_bit_grey_is_not_red", "\x1b[38;2;31;31;31mx", {in_rgb(31, 31, 31, "x")}},
    {"colon_index", "\x1b[38:5:34mx", {in_rgb(0, 175, 0, "x")}},
    {"colon_24_bit", "\x1b[38:2:1:2:3mx", {in_rgb(1, 2, 3, "x")}},
    {"colon_24_bit_with_colour_space", "\x1b[38:2::1:2:3mx", {in_rgb(1, 2, 3, "x")}},
    {"index_below_8_is_a_table_tag", "\x1b[38;5;1mx", {{red, "x"}}},
    {"bright_index_is_its_table_tag", "\x1b[38;5;12mx", {{blue, "x"}}},
    {"cube_corner", "\x1b[38;5;231mx", {in_rgb(255, 255, 255, "x")}},
    {"grey_ramp",
     "\x1b[38;5;232ma\x1b[38;5;255mb",
     {in_rgb(8, 8, 8, "a"), in_rgb(238, 238, 238, "b")}},
    {"background_index_takes_its_number", "\x1b[31;48;5;34mx", {{red, "x"}}},
    {"background_24_bit_takes_its_numbers", "\x1b[48;2;32;33;34mx", {{white, "x"}}},
    {"colour_then_table_code", "\x1b[38;5;34;31mx", {{red, "x"}}},
    {"table_code_then_colour", "\x1b[31;38;2;9;9;9mx", {in_rgb(9, 9, 9, "x")}},
    {"index_out_of_range_changes_nothing", "\x1b[31;38;5;256mx", {{red, "x"}}},
    {"component_out_of_range_changes_nothing", "\x1b[31;38;2;1;300;1mx", {{red, "x"}}},
    {"missing_index_changes_nothing", "\x1b[31;38;5mx", {{red, "x"}}},
    {"cut_short_24_bit_changes_nothing", "\x1b[31;38;2;1;2mx", {{red, "x"}}},
    {"unknown_mode_takes_only_itself", "\x1b[38;7;31mx", {{red, "x"}}},
    {"colon_code_other_than_colour_ignored", "\x1b[32;4:3mx", {{green, "x"}}},
    {"reset_after_rgb", "\x1b[38;5;34ma\x1b[0mb", {in_rgb(0, 175, 0, "a"), {white, "b"}}},
    {"no_parameter_resets", "\x1b[31ma\x1b[mb", {{red, "a"}, {white, "b"}}},
};

INSTANTIATE_TEST_SUITE_P(ExtendedColours, SgrColouring, testing::ValuesIn(extended_colours),
                         [](const auto& info) { return std::string(info.param.name); });

// A complete sequence vanishes but still splits the text around it, and the colour carries over.
// One that is cut off or malformed stays as text, ESC included. The two packet markers, ending in
// 999z and 998z, stay too and do not split the run. A BEL that ends a title goes with the title;
// any other is left out and splits the text. The literal before "7b" is closed early because a hex
// escape would take in the digits that follow.
const SgrCase hidden_sequences[] = {
    {"clear_screen_draws_nothing", "\x1b[H\x1b[Jx", {{white, "x"}}},
    {"cursor_movement_draws_nothing", "a\x1b[2;10Hb", {{white, "a"}, {white, "b"}}},
    {"private_mode_draws_nothing", "\x1b[?25lx", {{white, "x"}}},
    {"private_sgr_changes_nothing", "\x1b[31m\x1b[>4;2mx", {{red, "x"}}},
    {"title_ended_by_bel", "\x1b]0;Tressil\ax", {{white, "x"}}},
    {"title_ended_by_string_terminator", "\x1b]2;Tressil\x1b\\x", {{white, "x"}}},
    {"two_byte_sequences",
     "a\x1b"
     "7b\x1bMc\x1b=d",
     {{white, "a"}, {white, "b"}, {white, "c"}, {white, "d"}}},
    {"character_set_designation", "\x1b(Bx", {{white, "x"}}},
    {"colour_kept_across_hidden", "\x1b[32ma\x1b[Kb", {{green, "a"}, {green, "b"}}},
    {"packet_markers_stay_as_text", "\x1b[999zHP:1\x1b[998z", {{white, "\x1b[999zHP:1\x1b[998z"}}},
    {"lone_marker_stays_as_text", "a\x1b[998z", {{white, "a\x1b[998z"}}},
    {"title_without_end_stays_as_text", "\x1b]0;title", {{white, "\x1b]0;title"}}},
    {"title_cut_by_line_end_stays_as_text", "\x1b]0;t\n\a", {{white, "\x1b]0;t\n"}}},
    {"control_sequence_cut_off_stays_as_text", "x\x1b[12;", {{white, "x\x1b[12;"}}},
    {"malformed_control_sequence_stays_as_text", "\x1b[1\x01m", {{white, "\x1b[1\x01m"}}},
    {"lone_escape_at_end_stays", "x\x1b", {{white, "x\x1b"}}},
    {"escape_before_control_stays", "\x1b\r", {{white, "\x1b\r"}}},
    {"carriage_return_kept", "\rline\r", {{white, "\rline\r"}}},
    {"bell_left_out", "a\ab", {{white, "a"}, {white, "b"}}},
    {"bells_around_codes", "\aa\a\x1b[31m\ab\a", {{white, "a"}, {red, "b"}}},
    {"bell_after_a_title_ended_by_bel", "\x1b]0;t\aa\ab", {{white, "a"}, {white, "b"}}},
    {"bell_inside_a_marker_pair", "\x1b[999za\ab", {{white, "\x1b[999za"}, {white, "b"}}},
};

INSTANTIATE_TEST_SUITE_P(HiddenSequences, SgrColouring, testing::ValuesIn(hidden_sequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SgrColouringCalls, ColourNeverCarriesToTheNextCall) {
    // Leaves red set at the end of its text, so the next call would show a colour kept between
    // calls.
    ASSERT_EQ(pieces("\x1b[31mred"), (std::vector<Piece>{{red, "red"}}));
    EXPECT_EQ(pieces("next"), (std::vector<Piece>{{white, "next"}}));
}

TEST(SgrColouringCalls, HugeParameterListIsHandledInOnePass) {
    const std::string params(1 << 20, ';');
    // About a million empty parameters come before the 31, which must still be found and applied.
    EXPECT_EQ(pieces("\x1b[" + params + "31mx"), (std::vector<Piece>{{red, "x"}}));
}

TEST(SgrColouringBell, ABelAsksForTheBellButATitlesEndDoesNot) {
    EXPECT_TRUE(split_sgr("ding\a").bell);
    EXPECT_FALSE(split_sgr("\x1b]0;title\a").bell);
    EXPECT_FALSE(split_sgr("plain").bell);
    // The first BEL only closes the title; the last one stands alone and sets the flag.
    EXPECT_TRUE(split_sgr("\x1b]0;title\a\x1b[31mred\a").bell);
}

// Hostile text full of openers that never end is still one pass: each
// opener's search stops at the next ESC.
TEST(SgrColouringCalls, EndlessOpenersStayAsText) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) {
        text += "\x1b]0;\x1b[1;";
    }
    const ShownText shown = split_sgr(text);
    // The 800000 bytes must come back as one run, so the failed openers join the text around them.
    // The assertion also guards runs[0] below.
    ASSERT_EQ(shown.runs.size(), 1U);
    EXPECT_EQ(shown.runs[0].text, text);
}

TEST(BellLimiter, SoundsAtMostOnceASecond) {
    using std::chrono::milliseconds;
    // The clock's zero point: the first ask must sound even at that time, so a zero time cannot
    // stand for a ring just made.
    const BellLimiter::Clock::time_point start{};
    BellLimiter bell;
    const struct {
        milliseconds at;
        bool sounds;
    } asks[] = {{milliseconds(0), true},     {milliseconds(10), false},
                {milliseconds(999), false},  {milliseconds(1000), true},
                {milliseconds(1500), false}, {milliseconds(5000), true}};
    // One limiter takes the asks in order. A refused ask does not restart the second: 10 and 999
    // ms are refused, yet 1000 ms sounds, being a full second after the ring at 0. Then 1500 ms is
    // refused, being only 500 ms after the last ring.
    for (const auto& ask : asks) {
        EXPECT_EQ(bell.ring(start + ask.at), ask.sounds) << ask.at.count() << " ms";
    }
}

}  // namespace
