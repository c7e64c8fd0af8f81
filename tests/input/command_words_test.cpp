/*
 * Checks which entries is_client_command_word accepts: the entry must match as a whole, in any
 * case, and a space before, after or doubled inside it spoils the match.
 */
#include "input/command_words.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* typed;
    bool is_word;
};

class ClientCommandWords : public testing::TestWithParam<WordCase> {};

TEST_P(ClientCommandWords, WholeEntryInAnyCase) {
    EXPECT_EQ(is_client_command_word(GetParam().typed), GetParam().is_word) << GetParam().typed;
}

// Word order and separator go together: mip_enable and enable mip count, enable_mip does not.
const WordCase cases[] = {
    {"mip", true},         {"MIP", true},   {"Mip_Enable", true},  {"enable mip", true},
    {"Enable MIP", true},  {" mip", false}, {"mip ", false},       {"enable  mip", false},
    {"mipx", false},       {"", false},     {"m\xc4\xb0p", false},  // a dotted capital I is not "i"
    {"enable_mip", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClientCommandWords, testing::ValuesIn(cases));

}  // namespace
