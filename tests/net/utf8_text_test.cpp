/*
 * Checks how bytes become UTF-8 text: a valid sequence passes unchanged, and a byte outside one
 * turns into its Windows-1252 character, or into nothing where that code page assigns none. A
 * table of cases drives the whole-string call, in which a sequence cut off at the end is also
 * shown byte by byte. Separate tests cover copying into a caller's buffer, the single-byte
 * conversion and the recognition of one sequence.
 */
#include "net/utf8_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <string>

#include "net/windows_1252.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Text : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, KeepsValidSequencesAndShowsOtherBytesAsWindows1252) {
    EXPECT_EQ(utf8_text(GetParam().bytes), GetParam().shown);
}

// A literal is split where a letter such as b follows a hex escape, which would otherwise take it
// as another digit. In overlong_forms, c0 af could only encode a slash in too many bytes, so each
// byte is shown alone, as À and ¯.
const Utf8Case utf8_cases[] = {
    {"ascii", "plain \x1b[31m\r\n", "plain \x1b[31m\r\n"},
    {"two_three_and_four_bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "café € 😀"},
    {"box_drawing", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90", "┌─┐"},
    {"edges_of_the_valid_range", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",
     "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
    {"latin_1_from_a_server_without_utf8", "Latin: \xe9 \xfc", "Latin: é ü"},
    {"latin_1_letters_and_signs", "\xa0\xa3\xb0\xc0\xd7\xdf\xf7\xff", "\u00a0£°À×ß÷ÿ"},
    {"windows_1252_punctuation", "\x80\x82\x85\x91\x92\x93\x94\x96\x97\x99", "€‚…‘’“”–—™"},
    {"windows_1252_letters", "\x83\x8a\x8c\x8e\x9a\x9c\x9e\x9f", "ƒŠŒŽšœžŸ"},
    {"unassigned_bytes_dropped",
     "a\x81\x8d\x8f\x90\x9d"
     "b",
     "ab"},
    {"overlong_forms", "a\xc0\xaf\xe0\x80\xaf", "aÀ¯à€¯"},
    {"surrogate", "a\xed\xa0\x80", "aí\u00a0€"},
    {"past_u_10ffff", "a\xf4\x90\x80\x80\xf5", "aô€€õ"},
    {"stray_continuation_bytes", "a\x80\xbf", "a€¿"},
    {"bytes_never_in_utf8", "a\xfe\xff", "aþÿ"},
    {"cut_short_by_ascii",
     "a\xe2\x82"
     "b\xf0\x9f\x98"
     "c",
     "aâ‚bðŸ˜c"},
    {"cut_short_by_another_lead", "\xe2\x82\xe2\x82\xac", "â‚€"},
    {"cut_off_at_the_end", "a\xf0\x9f\x98", "aðŸ˜"},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Text, testing::ValuesIn(utf8_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The e9 is no lead here, since e2 does not continue it, and comes out as é; e2 82 could still
// become €, so those two bytes are counted in `cut` and not written.
TEST(Utf8Copy, ACutSequenceAtTheEndIsLeftForTheCaller) {
    const std::string bytes = "\xe9\xe2\x82";
    std::string out(bytes.size() * decoded_growth, '\0');
    std::size_t cut = 0;
    out.resize(copy_utf8(bytes, out.data(), cut));
    EXPECT_EQ(out, "é");
    EXPECT_EQ(cut, 2U);
}

// Every byte that is not UTF-8 at its most: the room decoded_growth promises.
TEST(Utf8Copy, NeverWritesMoreThanDecodedGrowthPerByte) {
    // Byte 80 is €, three bytes in UTF-8, the longest that a Windows-1252 character needs.
    const std::string bytes(64, '\x80');
    // The extra # lies just past the promised room and shows an overrun by changing.
    std::string out(bytes.size() * decoded_growth + 1, '#');
    EXPECT_EQ(copy_whole_utf8(bytes, out.data()), bytes.size() * decoded_growth);
    EXPECT_EQ(out.back(), '#');
}

// Every byte from 128 up, against the C library's own Windows-1252 table.
TEST(Windows1252, EveryByteIsTheCharacterIconvGivesIt) {
    iconv_t to_utf8 = iconv_open("UTF-8", "WINDOWS-1252");
    ASSERT_NE(reinterpret_cast<std::intptr_t>(to_utf8), -1) << "no Windows-1252 in iconv";
    // The counter is wider than a byte, as an unsigned char would wrap after ff and never end the
    // loop.
    for (unsigned int byte = 0x80; byte <= 0xff; ++byte) {
        char in = static_cast<char>(byte);
        std::array<char, 8> expected{};
        char* in_at = &in;
        std::size_t in_left = 1;
        char* out_at = expected.data();
        std::size_t out_left = expected.size();
        // iconv fails on a byte the code page leaves unassigned, and then the expected text is
        // empty; otherwise it moves out_at past the last byte written.
        const bool assigned = iconv(to_utf8, &in_at, &in_left, &out_at, &out_left) == 0;
        std::array<char, windows_1252_longest> got{};
        const std::size_t length = copy_windows_1252(static_cast<unsigned char>(byte), got.data());
        EXPECT_EQ(std::string(got.data(), length),
                  assigned ? std::string(expected.data(), out_at) : std::string())
            << "byte " << byte;
    }
    iconv_close(to_utf8);
}

TEST(Utf8Sequence, TellsCutFromInvalid) {
    EXPECT_TRUE(utf8_sequence("\xf0\x9f").cut);
    // After f0 the second byte must be at least 90, so no further bytes could complete this.
    EXPECT_FALSE(utf8_sequence("\xf0\x8f").cut) << "overlong already";
    EXPECT_EQ(utf8_sequence("\xf0\x9f\x98\x80z").length, 4U);
    EXPECT_EQ(utf8_sequence("\xed\xa0").length, 0U);
}

}  // namespace
