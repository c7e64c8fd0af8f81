/*
 * Checks a scrolling view that splits into a reading pane above and a pane that stays at the end
 * of the text. The SplitScrollback is handed the current ScrollSpace on each query or scroll, so a
 * test changes the text by changing first_line or last_line and calling space() again. Scrolling
 * up from the end opens the split, and coming back to the end closes it. The tests follow this
 * through rows, pages, jumps to a row, the scroll bar and dropped lines.
 */
#include "app/console/split_scrollback.h"

#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "app/console/console_printers.h"

namespace {

constexpr int row_height = 10;

// Lines 100 to 199, one row each but line 150, which wraps to three rows; a
// view 20 rows high. Split, the pane at the end keeps 6 rows and the reading
// pane the 13 whole rows above the separator.
class SplitScrollbackTest : public testing::Test {
  protected:
    // Built from the fixture's fields at the moment of the call, so an earlier space does not
    // follow later changes to them.
    ScrollSpace space(int height = 20 * row_height) const {
        return {{first_line, last_line, [](std::uint64_t line) { return line == 150 ? 3u : 1u; }},
                height,
                row_height};
    }

    std::uint64_t first_line = 100;
    std::uint64_t last_line = 199;
    SplitScrollback split;
};

TEST_F(SplitScrollbackTest, PanesShareTheViewHeight) {
    const struct {
        const char* name;
        bool split;
        int height;
        bool both_panes;
        std::uint64_t end_rows;
        int end_height;
        int reading_height;
        std::int64_t reading_rows;
    } cases[] = {
        {"unsplit_the_end_pane_is_the_view", false, 200, false, 20, 0, 200, 20},
        {"a_third_at_the_end", true, 200, true, 6, 60, 137, 13},
        {"a_part_row_is_no_row", true, 205, true, 6, 60, 142, 14},
        {"six_rows_still_split", true, 60, true, 2, 20, 37, 3},
        {"five_rows_show_the_reading_pane_alone", true, 59, false, 0, 0, 59, 5},
        {"less_than_a_row_counts_as_one", false, 4, false, 1, 0, 4, 1},
    };
    // At height 200 a third of 20 rows is 6, or 60 high; the separator takes 3, and the 137 left
    // hold 13 whole rows. At 59 there are only five rows, so the reading pane has the full height
    // although the split is open.
    for (const auto& c : cases) {
        SplitScrollback panes;
        if (c.split) {
            panes.open_at({120, 0});
        }
        const ScrollSpace at = space(c.height);
        EXPECT_EQ(panes.shows_both_panes(at), c.both_panes) << c.name;
        EXPECT_EQ(panes.end_rows(at), c.end_rows) << c.name;
        EXPECT_EQ(panes.end_height(at), c.end_height) << c.name;
        EXPECT_EQ(panes.reading_height(at), c.reading_height) << c.name;
        EXPECT_EQ(panes.reading_rows(at), c.reading_rows) << c.name;
    }
}

TEST_F(SplitScrollbackTest, TopsOfThePanes) {
    EXPECT_EQ(split.reading_top(space()), (RowPosition{180, 0})) << "unsplit, the view's top";
    split.open_at({150, 1});
    EXPECT_EQ(split.reading_top(space()), (RowPosition{150, 1}));
    EXPECT_EQ(split.reading_bottom(space()), (RowPosition{161, 0}));
    EXPECT_EQ(split.end_top(space()), (RowPosition{194, 0}));
}

// What the player reads stays put while lines arrive below it.
TEST_F(SplitScrollbackTest, TheReadingPaneStaysWhileTextArrives) {
    split.scroll_by_rows(space(), -30);
    const RowPosition reading = split.reading_top(space());
    // Only the end pane may follow the new lines: the last is now 699, so its six rows start at
    // 694.
    last_line += 500;
    EXPECT_TRUE(split.is_split());
    EXPECT_EQ(split.reading_top(space()), reading);
    EXPECT_EQ(split.end_top(space()), (RowPosition{694, 0}));
}

TEST_F(SplitScrollbackTest, ScrollingOpensAndClosesTheSplit) {
    const struct {
        const char* name;
        std::int64_t rows;
        bool split;
        RowPosition reading_top;
    } cases[] = {
        {"down_at_the_end_stays_there", 5, false, {180, 0}},
        {"up_a_row", -1, true, {179, 0}},
        {"up_into_a_wrapped_line", -31, true, {150, 1}},
        {"up_past_the_top_stops_there", -1000, true, {100, 0}},
    };
    for (const auto& c : cases) {
        SplitScrollback panes;
        panes.scroll_by_rows(space(), c.rows);
        EXPECT_EQ(panes.is_split(), c.split) << c.name;
        EXPECT_EQ(panes.reading_top(space()), c.reading_top) << c.name;
    }
    split.scroll_by_rows(space(), -3);
    split.scroll_by_rows(space(), 2);
    EXPECT_TRUE(split.is_split()) << "a row short of the end";
    split.scroll_by_rows(space(), 1);
    EXPECT_FALSE(split.is_split()) << "back at the end";
}

// A page is the reading pane's rows less one, which stays in sight; the
// first page up is measured on the unsplit view.
TEST_F(SplitScrollbackTest, PagesKeepARowInSight) {
    const RowPosition tops[] = {{161, 0}, {150, 1}, {161, 0}, {173, 0}};
    const std::int64_t pages[] = {-1, -1, 1, 1};
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        split.scroll_by_pages(space(), pages[i]);
        EXPECT_EQ(split.reading_top(space()), tops[i]) << "page " << i;
    }
    split.scroll_by_pages(space(), 1);
    EXPECT_FALSE(split.is_split());
}

TEST_F(SplitScrollbackTest, TheTopOnlyWhenThereIsMoreThanAView) {
    EXPECT_TRUE(split.scroll_to_top(space()));
    EXPECT_EQ(split.reading_top(space()), (RowPosition{100, 0}));

    SplitScrollback short_text;
    // Leaves 11 lines for 20 rows, so there is nothing to scroll and no split may open.
    last_line = 110;
    EXPECT_FALSE(short_text.scroll_to_top(space()));
    EXPECT_FALSE(short_text.is_split());
}

TEST_F(SplitScrollbackTest, ShowingARow) {
    const struct {
        const char* name;
        RowPosition reading_top;  // split there first unless at the end
        RowPosition row;
        bool moved;
        bool split;
        RowPosition new_top;
    } cases[] = {
        {"in_the_end_pane", {120, 0}, {195, 0}, false, true, {120, 0}},
        {"in_the_reading_pane", {120, 0}, {125, 0}, false, true, {120, 0}},
        {"below_the_reading_pane_a_third_down", {120, 0}, {140, 0}, true, true, {136, 0}},
        {"above_the_reading_pane", {120, 0}, {110, 0}, true, true, {106, 0}},
        {"unsplit_above_the_view", {0, 0}, {170, 0}, true, true, {164, 0}},
        {"near_the_end_follows_it", {120, 0}, {190, 0}, true, false, {180, 0}},
    };
    // A row in sight in either pane moves nothing. Otherwise the new top is a third of the rows
    // above it: 13 / 3 = 4 puts row 140 under top 136. Unsplit, the full view counts, and 20 / 3 =
    // 6 gives 164 for row 170. Row 190 would need top 186, past 180, so the split closes.
    for (const auto& c : cases) {
        SplitScrollback panes;
        if (c.reading_top.line != 0) {
            panes.open_at(c.reading_top);
        }
        EXPECT_EQ(panes.show_row(space(), c.row), c.moved) << c.name;
        EXPECT_EQ(panes.is_split(), c.split) << c.name;
        EXPECT_EQ(panes.reading_top(space()), c.new_top) << c.name;
    }
}

TEST_F(SplitScrollbackTest, TheScrollBarCountsLinesFromTheFirstHeld) {
    const auto bar = [this] {
        const ScrollBarPlace place = split.scroll_bar(space());
        return std::tuple(place.maximum, place.value, place.page);
    };
    EXPECT_EQ(bar(), std::tuple(80, 80, 20)) << "at the end";
    split.open_at({130, 0});
    EXPECT_EQ(bar(), std::tuple(80, 30, 20));
    split.open_at({190, 0});
    EXPECT_EQ(bar(), std::tuple(80, 80, 20)) << "never past its end";
}

TEST_F(SplitScrollbackTest, DroppedLinesMoveTheReadingPaneToTheFirstHeld) {
    split.open_at({120, 2});
    first_line = 150;
    split.keep_from(first_line);
    EXPECT_EQ(split.reading_top(space()), (RowPosition{150, 0}));
    split.keep_from(110);
    EXPECT_EQ(split.reading_top(space()), (RowPosition{150, 0})) << "kept where it was";
}

}  // namespace
