/*
 * Checks that utf8_text keeps valid UTF-8 sequences and drops all other bytes, using a table of
 * inputs and results. Two plain tests then check that copy_utf8 and utf8_sequence tell a sequence
 * cut off by the end of the input from one that is already invalid.
 */
#include "net/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string kept;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Text : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, KeepsValidSequencesOnly) {
    EXPECT_EQ(utf8_text(GetParam().bytes), GetParam().kept);
}

// Literals are split before b and c because a hex escape would take in those letters as digits.
const Utf8Case utf8_cases[] = {
    {"ascii", "plain \x1b[31m\r\n", "plain \x1b[31m\r\n"},
    {"two_three_and_four_bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
     "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
    {"box_drawing", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90"},
    {"edges_of_the_valid_range", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",
     "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
    {"overlong_forms",
     "a\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf"
     "b",
     "ab"},
    {"surrogates",
     "a\xed\xa0\x80\xed\xbf\xbf"
     "b",
     "ab"},
    {"past_u_10ffff",
     "a\xf4\x90\x80\x80\xf5\x80\x80\x80"
     "b",
     "ab"},
    {"stray_continuation_bytes",
     "a\x80\xbf"
     "b",
     "ab"},
    {"bytes_never_in_utf8",
     "a\xfe\xff"
     "b",
     "ab"},
    {"cut_short_by_ascii",
     "a\xe2\x82"
     "b\xf0\x9f\x98"
     "c",
     "abc"},
    {"cut_short_by_another_lead", "\xe2\x82\xe2\x82\xac", "\xe2\x82\xac"},
    {"cut_off_at_the_end", "a\xf0\x9f\x98", "a"},
};

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Text, testing::ValuesIn(utf8_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Copy, ACutSequenceAtTheEndIsLeftForTheCaller) {
    const std::string bytes = "ab\xe2\x82";
    std::string out(bytes.size(), '\0');
    std::size_t cut = 0;
    // The output is as long as the input, which suffices as bytes are only dropped; resize then
    // trims it to the length returned.
    out.resize(copy_utf8(bytes, out.data(), cut));
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(cut, 2U);
}

TEST(Utf8Sequence, TellsCutFromInvalid) {
    EXPECT_TRUE(utf8_sequence("\xf0\x9f").cut);
    // After F0 the second byte must be 90 to BF, so 9F can still be completed and 8F cannot.
    EXPECT_FALSE(utf8_sequence("\xf0\x8f").cut) << "overlong already";
    EXPECT_EQ(utf8_sequence("\xf0\x9f\x98\x80z").length, 4U);
    EXPECT_EQ(utf8_sequence("\xed\xa0").length, 0U);
}

}  // namespace
