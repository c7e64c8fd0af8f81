#include "game/line_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The protocol's markers, written out: built from the constants under test,
// the cases could not see them wrong.
const std::string start = "\x1b[999z";
const std::string end = "\x1b[998z";

struct PacketCase {
    const char* name;
    std::string line;
    std::optional<std::string> first_body;
    std::string rest;
};

class Packets : public testing::TestWithParam<PacketCase> {};

TEST_P(Packets, FirstBodyAndWhatIsLeft) {
    const PacketCase& c = GetParam();
    const std::optional<std::string_view> body = first_packet_body(c.line);
    EXPECT_EQ(body ? std::optional<std::string>(*body) : std::nullopt, c.first_body);
    EXPECT_EQ(without_packets(c.line), c.rest);
}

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

TEST(ColourCodes, AreDeletedWithOrWithoutParameters) {
    EXPECT_EQ(without_colour_codes("Kills:\x1b[31m5\x1b[0m"), "Kills:5");
    EXPECT_EQ(without_colour_codes("a\x1b[mb\x1b[;1;m"), "ab");
    EXPECT_EQ(without_colour_codes("\x1b[2Jx\x1b[31"), "\x1b[2Jx\x1b[31") << "not colour codes";
    EXPECT_EQ(without_colour_codes("\x1b[0m"), "");
}

}  // namespace
