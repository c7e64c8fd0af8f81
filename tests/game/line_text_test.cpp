/*
 * Checks the functions that find and remove packets and colour codes in a line. Tables of named
 * cases fix the intended results, edge cases included. Two further tests build 20000 random lines
 * each and compare the functions with RE2 patterns that define the same thing. Fixed seeds and the
 * bare generator make every run see the same lines.
 */
#include "game/line_text.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <random>
#include <string>

namespace {

// The protocol's markers, written out: built from the constants under test,
// the cases could not see them wrong.
const std::string start = "\x1b[999z";
// Both markers have to stay above `packet_cases`: objects in one source file are initialised in
// order of definition, and the table concatenates them.
const std::string end = "\x1b[998z";

// `first_body` is nullopt where the line has no packet. `rest` is the line with all its packets
// removed, not just the first.
struct PacketCase {
    const char* name;
    std::string line;
    std::optional<std::string> first_body;
    std::string rest;
};

class Packets : public testing::TestWithParam<PacketCase> {};

TEST_P(Packets, FirstBodyAndWhatIsLeft) {
    const PacketCase& c = GetParam();
    // The body is a view into the case's own line, so it is copied into a string for the
    // comparison.
    const std::optional<std::string_view> body = first_packet_body(c.line);
    EXPECT_EQ(body ? std::optional<std::string>(*body) : std::nullopt, c.first_body);
    EXPECT_EQ(without_packets(c.line), c.rest);
}

// A body runs from the leftmost start marker to the nearest end marker after at least one
// character, without crossing a line feed. In `shortest_body` the second start marker therefore
// belongs to the body and the last end marker is left over.
const PacketCase packet_cases[] = {
    {"none", "You see a sword.", std::nullopt, "You see a sword."},
    {"only_packet", start + "HP:5|SP:3" + end, "HP:5|SP:3", ""},
    {"inside_text", "You see " + start + "HP:5" + end + "a sword.", "HP:5", "You see a sword."},
    {"two_packets", "a" + start + "HP:1" + end + "b" + start + "HP:2" + end + "c", "HP:1", "abc"},
    {"empty_body_is_no_packet", "x" + start + end + "y", std::nullopt, "x" + start + end + "y"},
    {"empty_body_pairs_with_a_later_end", start + end + "HP:1" + end + "z", end + "HP:1", "z"},
    {"start_without_end", start + "HP:1", std::nullopt, start + "HP:1"},
    {"end_before_start", end + "x" + start, std::nullopt, end + "x" + start},
    {"line_feed_breaks_a_packet", start + "a\nb" + end, std::nullopt, start + "a\nb" + end},
    {"shortest_body", start + start + "A" + end + end, start + "A", end},
};

INSTANTIATE_TEST_SUITE_P(Cases, Packets, testing::ValuesIn(packet_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The packet patterns as the game writes them, for comparison with the
// hand-written scan on lines made of markers, halves of markers, LFs and text.
TEST(Packets, FoundWhereThePatternsFindThem) {
    // The lazy `+?` stops at the first end marker, and the dot does not match a line feed. The
    // group is what `PartialMatch` copies out.
    const RE2 first(R"(\x1b\[999z(.+?)\x1b\[998z)");
    const RE2 every(R"(\x1b\[999z.+?\x1b\[998z)");
    // `\x1b[99` followed by `8z` forms an end marker, so markers also arise from neighbouring
    // pieces.
    const std::string pieces[] = {start, end, "\x1b[99", "8z", "a", "\n", "\x1b", "HP:1|"};
    std::mt19937 random(20261215);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        // Zero to eleven pieces, so empty lines are tried as well.
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            line += pieces[random() % std::size(pieces)];
        }
        std::string expected_body;
        const bool found = RE2::PartialMatch(line, first, &expected_body);
        const std::optional<std::string_view> body = first_packet_body(line);
        // Stops at the first mismatch; `PrintToString` makes the line's control bytes readable.
        ASSERT_EQ(body.has_value(), found) << testing::PrintToString(line);
        if (found) {
            ASSERT_EQ(std::string(*body), expected_body) << testing::PrintToString(line);
        }
        std::string expected_rest = line;
        // Replaces matches from left to right without overlap, which is the behaviour
        // `without_packets` is held to.
        RE2::GlobalReplace(&expected_rest, every, "");
        ASSERT_EQ(without_packets(line), expected_rest) << testing::PrintToString(line);
    }
}

// `clean` equal to `line` means nothing is removed, and the test then expects the original storage
// back.
struct ColourCodeCase {
    const char* name;
    std::string line;
    std::string clean;
};

class ColourCodes : public testing::TestWithParam<ColourCodeCase> {};

// The clean text, and the line itself (not a copy) where nothing is removed.
TEST_P(ColourCodes, AreDeleted) {
    const ColourCodeCase& c = GetParam();
    // Starts with old text, so that anything not cleared would show in the result. It has to
    // outlive `clean`, which may be a view into it.
    std::string kept = "left from an earlier line";
    const std::string_view clean = without_colour_codes(c.line, kept);
    EXPECT_EQ(clean, c.clean);
    if (c.clean == c.line) {
        EXPECT_EQ(clean.data(), c.line.data());
    }
}

// Removal is a single pass. In `code_inside_a_cut_one`, deleting the inner `\x1b[0m` joins the
// remains into `\x1b[31m`, which stays. `lone_escape` is written as two strings because a hex
// escape takes in following hex digits, and `b` is one.
const ColourCodeCase colour_code_cases[] = {
    {"plain", "You see a sword.", "You see a sword."},
    {"empty", "", ""},
    {"around_a_number", "Kills:\x1b[31m5\x1b[0m", "Kills:5"},
    {"no_or_empty_parameters", "a\x1b[mb\x1b[;1;m", "ab"},
    {"only_a_code", "\x1b[0m", ""},
    {"digits_and_semicolons_only", "\x1b[;;;m\x1b[0123456789m", ""},
    {"extended_colours", "\x1b[38;5;208mA\x1b[48;2;1;2;3mB", "AB"},
    {"colon_is_not_a_code", "\x1b[38:5:208mA", "\x1b[38:5:208mA"},
    {"other_sequences_stay", "\x1b[2Jx\x1b[1;2H", "\x1b[2Jx\x1b[1;2H"},
    {"cut_at_the_end", "x\x1b[31", "x\x1b[31"},
    {"cut_after_the_bracket", "x\x1b[", "x\x1b["},
    {"lone_escape", std::string("a\x1b") + "b\x1b", std::string("a\x1b") + "b\x1b"},
    {"escape_before_a_code", "\x1b\x1b[31mx", "\x1bx"},
    {"code_inside_a_cut_one", "\x1b[3\x1b[0m1m", "\x1b[31m"},
    {"packet_marker_stays", "\x1b[999z", "\x1b[999z"},
    {"utf8_kept", "\x1b[32mcaf\xc3\xa9\x1b[0m \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
    {"stray_high_bytes", "\xff\x1b[m\x80", "\xff\x80"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ColourCodes, testing::ValuesIn(colour_code_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pattern that says what a colour code is, for comparison with the
// hand-written scan on lines made of codes, pieces of them and text.
TEST(ColourCodes, DeletedWhereThePatternFindsThem) {
    // Latin1 makes RE2 match byte by byte instead of decoding UTF-8.
    const RE2 code(R"(\x1b\[[0-9;]*m)", RE2::Latin1);
    // Single characters such as ESC, `[`, `3` and `m` can line up into a code, and the colon can
    // spoil one.
    const std::string pieces[] = {"\x1b",          "[",     "m", "3", ";",  "0m",
                                  "\x1b[31m",      "\x1b[", "x", ":", "\n", "\xc3\xa9",
                                  "\x1b[38;5;208m"};
    std::mt19937 random(20261217);
    // One buffer serves all rounds, so text left over from a longer line would be caught.
    std::string kept;
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            line += pieces[random() % std::size(pieces)];
        }
        std::string expected = line;
        RE2::GlobalReplace(&expected, code, "");
        ASSERT_EQ(without_colour_codes(line, kept), expected) << testing::PrintToString(line);
    }
}

}  // namespace
