/*
 * Checks the arithmetic on wrapped rows and the search for word bounds against tables of fixed
 * answers. The row tests share one small span of five lines and eight rows, while the word tests
 * pass a line and a byte column. Word bounds are half-open byte offsets.
 */
#include "app/console/row_position.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/console/console_printers.h"
#include "app/console/word_bounds.h"

namespace {

// Lines 10 to 14 taking 1, 3, 1, 2 and 1 rows.
RowSpan five_lines() {
    static const std::vector<std::uint64_t> rows{1, 3, 1, 2, 1};
    // The vector is static, so the lambda captures nothing and stays valid after the return. at()
    // throws for a line outside 10 to 14, so a position has to be clamped before its rows are
    // asked for.
    return {10, 14, [](std::uint64_t line) { return rows.at(line - 10); }};
}

TEST(RowPositions, MoveByRowsAcrossWrappedLines) {
    const struct {
        const char* name;
        RowPosition from;
        std::int64_t count;
        RowPosition to;
    } cases[] = {
        {"nowhere", {11, 1}, 0, {11, 1}},
        {"within_a_line", {11, 0}, 2, {11, 2}},
        {"into_the_next_line", {11, 2}, 1, {12, 0}},
        {"over_several_lines", {10, 0}, 5, {13, 0}},
        {"stops_at_the_last_row", {12, 0}, 100, {14, 0}},
        {"up_within_a_line", {11, 2}, -2, {11, 0}},
        {"up_into_the_last_row_of_the_line_before", {12, 0}, -1, {11, 2}},
        {"up_over_several_lines", {14, 0}, -4, {11, 2}},
        {"stops_at_the_first_row", {13, 1}, -100, {10, 0}},
        {"a_row_past_its_line_is_its_last", {11, 9}, 0, {11, 2}},
        {"a_line_before_the_first_is_the_first", {3, 0}, 1, {11, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moved_by_rows(five_lines(), c.from, c.count), c.to) << c.name;
    }
}

TEST(RowPositions, TopOfAViewShowingTheEnd) {
    const struct {
        std::uint64_t view_rows;
        RowPosition top;
    } cases[] = {
        {1, {14, 0}}, {2, {13, 1}}, {3, {13, 0}}, {5, {11, 2}}, {8, {10, 0}}, {50, {10, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(top_showing_end(five_lines(), c.view_rows), c.top) << c.view_rows << " rows";
    }
}

TEST(RowPositions, RowsBetweenTwoRowsWithinALimit) {
    const struct {
        const char* name;
        RowPosition from;
        RowPosition to;
        std::uint64_t most;
        std::optional<std::uint64_t> rows;
    } cases[] = {
        {"the_same_row", {11, 1}, {11, 1}, 0, 0},
        {"within_a_line", {11, 0}, {11, 2}, 5, 2},
        {"over_wrapped_lines", {10, 0}, {13, 1}, 10, 6},
        {"from_inside_a_line", {11, 2}, {14, 0}, 10, 4},
        {"exactly_the_limit", {10, 0}, {14, 0}, 7, 7},
        {"past_the_limit", {10, 0}, {14, 0}, 6, std::nullopt},
        {"past_the_limit_within_a_line", {11, 0}, {11, 2}, 1, std::nullopt},
        {"upwards", {13, 0}, {12, 0}, 10, std::nullopt},
    };
    // The limit is inclusive: {10, 0} to {14, 0} is 7 rows, given for a limit of 7 and refused for
    // 6.
    for (const auto& c : cases) {
        EXPECT_EQ(rows_between(five_lines(), c.from, c.to, c.most), c.rows) << c.name;
    }
}

TEST(WordBounds, WhatADoubleClickSelects) {
    using Bounds = std::pair<std::size_t, std::size_t>;
    const struct {
        const char* name;
        std::size_t column;
        Bounds bounds;
    } cases[] = {
        {"inside_a_word", 5, {4, 10}},
        {"first_character_of_a_word", 4, {4, 10}},
        {"digits_and_underscore_are_word", 14, {12, 16}},
        {"a_run_of_blanks", 17, {16, 19}},
        {"punctuation_alone", 10, {10, 11}},
        {"past_the_end", 40, {23, 23}},
    };
    // The blanks at 16 to 18 are two spaces and a tab, taken as one run. The line has 23 bytes, so
    // column 40 gives the empty range at 23.
    const std::string line = "You hunter, x_42  \tRook";
    for (const auto& c : cases) {
        EXPECT_EQ(word_bounds(line, c.column), c.bounds) << c.name;
    }
}

// A word runs over characters past ASCII whole, so a bound never falls
// inside one.
TEST(WordBounds, CharactersPastAsciiAreWordCharacters) {
    const std::string line = "Caf\xc3\xa9 \xe2\x94\x80\xe2\x94\x80!";
    using Bounds = std::pair<std::size_t, std::size_t>;
    // The accented letter takes bytes 3 and 4, so the first word ends at 5, not 4.
    EXPECT_EQ(word_bounds(line, 0), (Bounds{0, 5}));
    EXPECT_EQ(word_bounds(line, 3), (Bounds{0, 5}));
    EXPECT_EQ(word_bounds(line, 9), (Bounds{6, 12}));
    EXPECT_EQ(word_bounds(line, 12), (Bounds{12, 13}));
}

}  // namespace
