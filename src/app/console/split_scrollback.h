#pragma once

#include <cstdint>

#include "app/console/row_position.h"

// What the split scrolls over: the rows of the lines held and the view's
// height, both in pixels.
struct ScrollSpace {
    RowSpan lines;
    int height = 0;
    int row_height = 1;
};

// The scroll bar's place: it counts lines from the first line held.
struct ScrollBarPlace {
    int maximum = 0;
    int value = 0;
    int page = 1;
};

// The console's split scroll-back, in rows. At the end one pane shows the
// newest rows and follows every append. Scrolled up, the view splits: the
// upper (reading) pane stays on its top row while text arrives, and a lower
// pane a third of the view high keeps showing the end. Scrolling back to the
// end closes the split. A view too low to share shows the reading pane alone.
class SplitScrollback {
  public:
    // Pixels between the panes.
    static constexpr int separator_height = 3;
    // Views lower than this do not split: each pane would be too small to read.
    static constexpr std::uint64_t fewest_rows_to_split = 6;

    bool is_split() const { return split_; }
    // Split, with a view high enough to show the pane at the end too.
    bool shows_both_panes(const ScrollSpace& space) const;

    // Whole rows of the view, at least one.
    static std::uint64_t view_rows(const ScrollSpace& space);
    // The pane that shows the end: the whole view unsplit.
    std::uint64_t end_rows(const ScrollSpace& space) const;
    // In pixels; the pane at the end has none unless both are shown.
    int end_height(const ScrollSpace& space) const;
    int reading_height(const ScrollSpace& space) const;
    // Whole rows of the reading pane, at least one.
    std::int64_t reading_rows(const ScrollSpace& space) const;

    RowPosition end_top(const ScrollSpace& space) const;
    RowPosition reading_top(const ScrollSpace& space) const;
    // The last row of the reading pane.
    RowPosition reading_bottom(const ScrollSpace& space) const;
    // The bar's end is the top line of a whole view that shows the end.
    ScrollBarPlace scroll_bar(const ScrollSpace& space) const;

    void follow_end() { split_ = false; }
    void open_at(RowPosition top);
    // Reaching the end closes the split.
    void scroll_by_rows(const ScrollSpace& space, std::int64_t rows);
    // A page keeps one row of the last in sight.
    void scroll_by_pages(const ScrollSpace& space, std::int64_t pages);
    // False when everything fits and nothing moved.
    bool scroll_to_top(const ScrollSpace& space);
    // Opens the split if need be so that the row is in the reading pane, a
    // third of the pane below its top; false when it was in sight already.
    bool show_row(const ScrollSpace& space, RowPosition row);
    // Old lines were dropped: the reading pane starts at the first line held.
    void keep_from(std::uint64_t first_line);

  private:
    bool split_ = false;
    RowPosition upper_top_;
};
