/*
 * Runs a table of typed texts through the notice shown when a command is refused, with the
 * socket's error fixed at "Broken pipe". Text with a character past ASCII must be answered with
 * the first such character, even though an error is passed too. One that shows on its own is
 * quoted as it is; a space, control, format or combining character is given as its code point,
 * such as U+00A0. Plain ASCII text gets the socket's error.
 */
#include "input/refusal_notice.h"

#include <gtest/gtest.h>

namespace {

struct RefusalCase {
    const char* name;
    const char* typed;
    const char* notice;
};

class RefusalNotice : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalNotice, NamesTheFirstCharacterThatCannotBeSent) {
    EXPECT_EQ(refusal_notice(GetParam().typed, "Broken pipe"), GetParam().notice);
}

const RefusalCase refusal_cases[] = {
    {"accented_letter", "say café", "[Only ASCII characters can be sent: é]\n"},
    {"first_of_several", "say naïve café", "[Only ASCII characters can be sent: ï]\n"},
    {"first_character", "éa", "[Only ASCII characters can be sent: é]\n"},
    {"three_bytes", "pay 5€", "[Only ASCII characters can be sent: €]\n"},
    {"four_bytes", "say hi 😀", "[Only ASCII characters can be sent: 😀]\n"},
    {"no_break_space", "say\u00a0hi", "[Only ASCII characters can be sent: U+00A0]\n"},
    {"zero_width_space", "look\u200b", "[Only ASCII characters can be sent: U+200B]\n"},
    {"right_to_left_override", "say \u202eolleh", "[Only ASCII characters can be sent: U+202E]\n"},
    {"combining_accent_alone", "cafe\u0301", "[Only ASCII characters can be sent: U+0301]\n"},
    {"c1_control", "a\u0085", "[Only ASCII characters can be sent: U+0085]\n"},
    {"ascii_refused_by_the_socket", "look", "[Could not send: Broken pipe]\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusalNotice, testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
