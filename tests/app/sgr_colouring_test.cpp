/*
 * Passes text to split_sgr and compares the colour tag and text of each run that comes back. The
 * table settles which escape sequences are consumed and which stay in the text, and separate tests
 * cover state between calls and a very long parameter list.
 */
#include "app/sgr_colouring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Piece {
    ColourTag tag;
    std::string text;
    // EXPECT_EQ on vectors uses this, so how the text is divided counts too: {red, "a"}, {red,
    // "b"} does not equal {red, "ab"}.
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* os) {
    *os << colour_tag_name(piece.tag) << ":\"" << piece.text << '"';
}

std::vector<Piece> pieces(std::string_view text) {
    std::vector<Piece> out;
    for (const ColourRun& run : split_sgr(text)) {
        out.push_back({run.tag, std::string(run.text)});
    }
    return out;
}

struct SgrCase {
    const char* name;
    std::string input;
    std::vector<Piece> expected;
};

using enum ColourTag;

class SgrColouring : public testing::TestWithParam<SgrCase> {};

TEST_P(SgrColouring, SplitsTextIntoColouredPieces) {
    EXPECT_EQ(pieces(GetParam().input), GetParam().expected);
}

// The last recognised parameter decides the colour: 32;0 ends on white, while a lone 1 after 31
// leaves red. A consumed sequence still divides the text when the colour stays the same, so "a"
// and "b" remain two pieces.
const SgrCase cases[] = {
    {"plain_text_is_white", "Hello", {{white, "Hello"}}},
    {"empty_text_gives_nothing", "", {}},
    {"bold_red", "\x1b[1;31mHello", {{red, "Hello"}}},
    {"reset_then_green", "\x1b[0;32mgo", {{green, "go"}}},
    {"last_recognised_parameter_wins", "\x1b[32;0mx", {{white, "x"}}},
    {"bold_alone_keeps_colour", "\x1b[31ma\x1b[1mb", {{red, "a"}, {red, "b"}}},
    {"black_tag_kept_for_display_as_white", "\x1b[30mdark", {{black, "dark"}}},
    {"empty_parameters_removed_without_effect", "a\x1b[;mb", {{white, "a"}, {white, "b"}}},
    {"no_parameter_form_stays_as_text", "a\x1b[mb", {{white, "a\x1b[mb"}}},
    {"cursor_movement_stays_as_text", "\x1b[2Jx", {{white, "\x1b[2Jx"}}},
    {"packet_markers_stay_as_text", "\x1b[999zHP:1\x1b[998z", {{white, "\x1b[999zHP:1\x1b[998z"}}},
    {"leading_zero_is_not_red", "\x1b[031mx", {{white, "x"}}},
    {"bright_and_background_ignored", "\x1b[91;41mx", {{white, "x"}}},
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

INSTANTIATE_TEST_SUITE_P(Cases, SgrColouring, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SgrColouringCalls, ColourNeverCarriesToTheNextCall) {
    // This call has to come first and end on red; otherwise a colour kept between calls would not
    // show in the second result.
    ASSERT_EQ(pieces("\x1b[31mred"), (std::vector<Piece>{{red, "red"}}));
    EXPECT_EQ(pieces("next"), (std::vector<Piece>{{white, "next"}}));
}

TEST(SgrColouringCalls, HugeParameterListIsHandledInOnePass) {
    // These are 1,048,576 semicolons, hence as many empty parameters, before the 31 that must
    // still turn the text red.
    const std::string params(1 << 20, ';');
    EXPECT_EQ(pieces("\x1b[" + params + "31mx"), (std::vector<Piece>{{red, "x"}}));
}

}  // namespace
