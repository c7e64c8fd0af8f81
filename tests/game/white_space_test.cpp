/*
 * Fixes which ten characters count as white space for the game, and checks the blank test, the
 * trimming and the pattern rewriting against that set. The rewriting matters because RE2's own \s
 * covers fewer characters.
 */
#include "game/white_space.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <string>

namespace {

// Walks all 256 byte values in order, so one comparison catches both a missing and an extra
// character. Where char is signed, the upper half also tests negative values.
TEST(WhiteSpace, IsExactlyTheTenCharacters) {
    std::string found;
    for (int c = 0; c < 256; ++c) {
        if (is_white_space(static_cast<char>(c))) {
            found += static_cast<char>(c);
        }
    }
    EXPECT_EQ(found, "\t\n\v\f\r\x1c\x1d\x1e\x1f ");
}

TEST(WhiteSpace, BlankTexts) {
    EXPECT_TRUE(is_blank(""));
    EXPECT_TRUE(is_blank(" "));
    EXPECT_TRUE(is_blank("\v\x1c\x1f\r\n"));
    EXPECT_FALSE(is_blank("\x1b[0m")) << "colour codes are not white space";
    EXPECT_FALSE(is_blank(" \x0e "));
    EXPECT_FALSE(is_blank(" . "));
}

TEST(WhiteSpace, TrimRemovesItFromBothEndsOnly) {
    EXPECT_EQ(trim_white_space("\x1c The Arena \v"), "The Arena");
    EXPECT_EQ(trim_white_space("a \x1e b"), "a \x1e b");
    EXPECT_EQ(trim_white_space("\t\x1f"), "");
    EXPECT_EQ(trim_white_space(""), "");
}

// RE2's \s lacks the vertical tab and \x1c to \x1f, so the same pattern is run with and without
// the rewriting.
TEST(WhiteSpace, PatternsMatchTheGamesWhiteSpaceWhereRe2sDoesNot) {
    const RE2 game(with_game_white_space(R"(^a\sb$)"));
    const RE2 re2s(R"(^a\sb$)");
    for (const char* text : {"a\vb",
                             "a\x1c"
                             "b",
                             "a\x1f"
                             "b"}) {
        EXPECT_TRUE(RE2::FullMatch(text, game)) << "between a and b: " << int(text[1]);
        EXPECT_FALSE(RE2::FullMatch(text, re2s)) << "RE2's own \\s would have been wrong";
    }
    EXPECT_TRUE(RE2::FullMatch("a b", game));
    EXPECT_FALSE(
        RE2::FullMatch("a\x0e"
                       "b",
                       game));
    EXPECT_FALSE(RE2::FullMatch("ab", game));
}

// An escaped backslash followed by s is not a class and must stay, and a lone backslash at the end
// is kept as it is.
TEST(WhiteSpace, OnlyBackslashSIsRewritten) {
    EXPECT_EQ(with_game_white_space(R"(\d+\s*)"), R"(\d+[\x09-\x0d\x1c-\x20]*)");
    EXPECT_EQ(with_game_white_space(R"(\\s\()"), R"(\\s\()");
    EXPECT_EQ(with_game_white_space("s\\"), "s\\");
}

}  // namespace
