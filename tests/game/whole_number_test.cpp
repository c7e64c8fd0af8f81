/*
 * Checks two parsers that turn text into a signed 64-bit number or nothing. parse_whole_number
 * accepts surrounding white space and one sign; parse_digits accepts digits alone. Both share
 * NumberCase and must refuse a number that does not fit, without wrapping or clamping it.
 */
#include "game/whole_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();

// An empty expected means that the whole text is refused; no case accepts a leading part of it, so
// "5x" does not give 5.
struct NumberCase {
    const char* name;
    std::string text;
    std::optional<std::int64_t> expected;
};

class PacketNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(PacketNumbers, Parse) {
    EXPECT_EQ(parse_whole_number(GetParam().text), GetParam().expected);
}

// The accepted form is white space, at most one sign directly before the digits, digits, white
// space. The smallest value needs care, since its digits without the sign are one above the
// largest. The NUL case passes a length of 2, because otherwise the string would end before the
// NUL and read as a plain 5.
const NumberCase packet_numbers[] = {
    {"plain", "7", 7},
    {"leading_zeros", " 03", 3},
    {"plus_sign", "+50", 50},
    {"minus_sign", "-12", -12},
    {"zero_with_sign", "-0", 0},
    {"every_white_space_around", "\t\n\v\f\r\x1c\x1d\x1e\x1f 42 \x1f\v", 42},
    {"largest", "9223372036854775807", most},
    {"smallest", "-9223372036854775808", least},
    {"just_too_large", "9223372036854775808", std::nullopt},
    {"just_too_small", "-9223372036854775809", std::nullopt},
    {"far_too_large", std::string(400, '9'), std::nullopt},
    {"empty", "", std::nullopt},
    {"only_white_space", " \t ", std::nullopt},
    {"sign_alone", "-", std::nullopt},
    {"two_signs", "+-5", std::nullopt},
    {"blank_after_sign", "- 5", std::nullopt},
    {"blank_inside", "1 2", std::nullopt},
    {"group_separator", "1,000", std::nullopt},
    {"word", "yes", std::nullopt},
    {"trailing_letter", "5x", std::nullopt},
    {"hexadecimal", "0x10", std::nullopt},
    {"exponent", "1e3", std::nullopt},
    {"fraction", "1.5", std::nullopt},
    {"other_control_is_not_white_space",
     "\x0e"
     "5",
     std::nullopt},
    {"non_ascii_is_not_white_space",
     "\xa0"
     "5",
     std::nullopt},
    {"nul_inside", std::string("5\0", 2), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, PacketNumbers, testing::ValuesIn(packet_numbers),
                         [](const auto& info) { return std::string(info.param.name); });

class RecognisedDigits : public testing::TestWithParam<NumberCase> {};

TEST_P(RecognisedDigits, Parse) {
    EXPECT_EQ(parse_digits(GetParam().text), GetParam().expected);
}

// 18446744073709551616 is 2^64, which would wrap to 0 in unsigned 64-bit arithmetic and pass as a
// small number if overflow were checked only at the end. The run of 1048576 ones checks that
// length alone causes no trouble.
const NumberCase digit_runs[] = {
    {"plain", "250", 250},
    {"leading_zeros", "007", 7},
    {"largest", "9223372036854775807", most},
    {"one_too_many", "9223372036854775808", std::nullopt},
    {"too_large_for_unsigned_too", "18446744073709551616", std::nullopt},
    {"megabyte_of_digits", std::string(1 << 20, '1'), std::nullopt},
    {"empty", "", std::nullopt},
    {"no_sign", "-1", std::nullopt},
    {"no_white_space", " 1", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecognisedDigits, testing::ValuesIn(digit_runs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
