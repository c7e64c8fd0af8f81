/*
 * Checks how far a frame may shift what a pane already shows and from which row down it paints
 * afresh; a repaint of {0, 0} shifts nothing and paints everything.
 */
#include "app/console/pane_repaint.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A pane of 10 rows.
TEST(PaneRepaint, WhatAFrameMovesAndPaintsAgain) {
    const struct {
        const char* name;
        std::optional<std::uint64_t> rows_moved;
        std::uint64_t first_changed;
        PaneRepaint repaint;
    } cases[] = {
        {"nothing_moved_or_changed_in_sight", 0, 10, {0, 10}},
        {"the_open_last_row_grew", 0, 9, {0, 8}},
        {"the_row_above_a_change_is_painted_with_it", 0, 5, {0, 4}},
        {"two_new_rows_below_an_open_line", 2, 7, {2, 6}},
        {"new_rows_below_a_closed_line_are_uncovered", 3, 10, {3, 6}},
        {"almost_a_screenful_moved", 8, 10, {8, 1}},
        {"a_change_in_the_second_row_paints_all", 2, 1, {0, 0}},
        {"the_open_line_at_the_top_paints_all", 1, 0, {0, 0}},
        {"a_screenful_moved", 10, 10, {0, 0}},
        {"more_than_a_screenful_moved", 25, 0, {0, 0}},
        {"how_far_it_moved_is_unknown", std::nullopt, 4, {0, 0}},
    };
    // Painting starts one row above the first changed or uncovered row: 3 rows moved uncover row
    // 7, so it starts at 6. When nothing moved or changed it starts at 10, past the last row.
    for (const auto& c : cases) {
        EXPECT_EQ(PaneRepaint::plan(10, c.rows_moved, c.first_changed), c.repaint) << c.name;
    }
}

}  // namespace
