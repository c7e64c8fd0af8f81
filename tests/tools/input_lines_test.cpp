/*
 * Checks how InputLineReader turns arbitrary chunks of bytes into complete lines. The table-driven
 * suite feeds each case's chunks in order to one reader, gathers the lines from all the feeds and
 * compares the whole list, so it makes no difference which feed a line came from. A separate test
 * covers a line longer than max_line, which comes out as a single empty line marked too_long.
 */
#include "practice_server/input_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice {

namespace {

struct Cutting {
    const char* label;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
};

class CutsLines : public testing::TestWithParam<Cutting> {};

TEST_P(CutsLines, AsTheGameReadsThem) {
    InputLineReader reader;
    std::vector<std::string> got;
    for (const std::string& chunk : GetParam().chunks) {
        for (InputLine& line : reader.feed(chunk)) {
            EXPECT_FALSE(line.too_long);
            got.push_back(std::move(line.text));
        }
    }
    EXPECT_EQ(got, GetParam().lines);
}

// Text without a line end yet yields nothing, so "hunt" is missing from the first result. The
// explicit length of 15 carries the NUL into the last chunk; without it the string would end
// there.
INSTANTIATE_TEST_SUITE_P(
    Input, CutsLines,
    testing::Values(Cutting{"crlf_and_lf", {"look\r\nscore\nhunt"}, {"look", "score"}},
                    Cutting{"split_across_chunks", {"lo", "ok\r", "\n"}, {"look"}},
                    Cutting{"every_trailing_cr", {"look\r\r\n"}, {"look"}},
                    Cutting{"empty_lines", {"\r\n\n"}, {"", ""}},
                    Cutting{"identification_keeps_its_escapes",
                            {"\x1b[997mMIP_CLIENT\x1b[996m\r\n"},
                            {"\x1b[997mMIP_CLIENT\x1b[996m"}},
                    Cutting{"high_bytes_and_controls_dropped",
                            {std::string("caf\xc3\xa9 \x01\x7f\xff\tok\0!\n", 15)},
                            {"caf \tok!"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InputLineReader, DiscardsAnOverlongLineToItsEndAndReadsOnAfterIt) {
    InputLineReader reader;
    const std::string limit(InputLineReader::max_line, 'x');
    ASSERT_EQ(reader.feed(limit + "\n").at(0).text, limit) << "a line at the limit is kept";

    // No line end has come, so the limit and the 409,600 bytes after it are still one unfinished
    // line.
    EXPECT_TRUE(reader.feed(limit).empty());
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(reader.feed(std::string(4096, 'y')).empty());
    }
    const auto lines = reader.feed("tail\r\nlook\r\n");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(lines[0].too_long);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_FALSE(lines[1].too_long);
    EXPECT_EQ(lines[1].text, "look");
}

}  // namespace

}  // namespace practice
