/*
 * Searches a small scrollback for a word whatever its case and checks which match becomes current.
 * Setting the text picks a first match from the reading end, next and previous step from that
 * match and wrap at either end, and keep_from forgets it once its line is gone. Without a current
 * match, the position passed to a step decides instead.
 */
#include "app/console/find_state.h"

#include <gtest/gtest.h>

#include "app/console/console_printers.h"

namespace {

// "orc" four times: line 0 column 3, line 2 columns 0 and 8, line 4 column 4.
class FindStateTest : public testing::Test {
  protected:
    FindStateTest() {
        text.append("an orc\nnothing\nORC and orc\nnothing\nthe Orc", ColourTag::white);
    }

    static TextRange orc(std::uint64_t line, std::uint64_t column) {
        return {{line, column}, {line, column + 3}};
    }

    Scrollback text;
    // Built while text is still empty; the constructor body adds the lines later, so find has to
    // read them at search time.
    FindState find{text};
};

TEST_F(FindStateTest, ANewTextGoesToTheNearestMatchAboveTheReadingEnd) {
    const struct {
        const char* name;
        const char* needle;
        TextPosition reading_end;
        std::optional<TextRange> match;
    } cases[] = {
        {"ending_at_the_reading_end", "orc", {2, 11}, orc(2, 8)},
        {"the_last_above_it", "orc", {2, 10}, orc(2, 0)},
        {"none_above_wraps_to_the_last", "orc", {0, 5}, orc(4, 4)},
        {"no_match_anywhere", "troll", {4, 7}, std::nullopt},
    };
    // With the end at column 11 the match over columns 8 to 10 counts; at column 10 its last
    // letter lies past the end, so the match at column 0 wins.
    for (const auto& c : cases) {
        FindState state(text);
        EXPECT_EQ(state.set_text(c.needle, c.reading_end), c.match) << c.name;
        EXPECT_EQ(state.current_match(), c.match) << c.name;
        EXPECT_NE(state.search(), nullptr) << c.name;
    }
}

TEST_F(FindStateTest, StepsGoFromTheCurrentMatchAndWrapAround) {
    find.set_text("orc", {0, 6});
    ASSERT_EQ(find.current_match(), orc(0, 3));
    const std::optional<TextRange> forward[] = {orc(2, 0), orc(2, 8), orc(4, 4), orc(0, 3)};
    for (const auto& match : forward) {
        EXPECT_EQ(find.next({3, 0}), match) << "the start counts only without a match";
    }
    const std::optional<TextRange> backward[] = {orc(4, 4), orc(2, 8), orc(2, 0), orc(0, 3)};
    for (const auto& match : backward) {
        EXPECT_EQ(find.previous({3, 0}), match);
    }
}

TEST_F(FindStateTest, WithoutACurrentMatchStepsStartWhereTheyAreTold) {
    find.set_text("orc", {0, 6});
    find.keep_from(1);
    ASSERT_EQ(find.current_match(), std::nullopt) << "its line was dropped";
    EXPECT_EQ(find.next({3, 0}), orc(4, 4));
    find.keep_from(1);
    EXPECT_EQ(find.current_match(), orc(4, 4)) << "a match in lines held stays";
    find.set_text("orc", {0, 0});
    EXPECT_EQ(find.previous({2, 11}), orc(2, 8)) << "from the last, where the text wrapped to";
}

TEST_F(FindStateTest, AnEmptyTextFindsNothing) {
    EXPECT_EQ(find.next({0, 0}), std::nullopt) << "no text yet";
    EXPECT_EQ(find.previous({0, 0}), std::nullopt);
    find.set_text("orc", {4, 7});
    EXPECT_EQ(find.set_text("", {4, 7}), std::nullopt);
    EXPECT_EQ(find.search(), nullptr) << "nothing highlighted";
    EXPECT_EQ(find.current_match(), std::nullopt);
    EXPECT_EQ(find.next({0, 0}), std::nullopt);
}

}  // namespace
