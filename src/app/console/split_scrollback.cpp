/*
 * Works out which rows each pane shows and moves the reading pane. The state is a split flag and
 * the reading pane's top row, which counts only while split; everything else is derived from the
 * ScrollSpace passed in. Scrolling and jumping to a row both end in either open_at or follow_end,
 * depending on whether the new top reaches that of a whole view at the end.
 */
#include "app/console/split_scrollback.h"

#include <algorithm>

bool SplitScrollback::shows_both_panes(const ScrollSpace& space) const {
    return split_ && end_rows(space) > 0;
}

std::uint64_t SplitScrollback::view_rows(const ScrollSpace& space) {
    return static_cast<std::uint64_t>(std::max(1, space.height / space.row_height));
}

std::uint64_t SplitScrollback::end_rows(const ScrollSpace& space) const {
    const std::uint64_t rows = view_rows(space);
    if (!split_) {
        return rows;
    }
    // A view of 24 rows gives the end pane 8; one of 5 rows gives 0, which shows_both_panes reads
    // as too low to share.
    return rows >= fewest_rows_to_split ? rows / 3 : 0;
}

int SplitScrollback::end_height(const ScrollSpace& space) const {
    return shows_both_panes(space) ? static_cast<int>(end_rows(space)) * space.row_height : 0;
}

int SplitScrollback::reading_height(const ScrollSpace& space) const {
    if (!shows_both_panes(space)) {
        return space.height;
    }
    // With height 480 and rows of 20, the end pane takes 160 pixels and the separator 3, leaving
    // 317, or 15 whole rows.
    return space.height - end_height(space) - separator_height;
}

std::int64_t SplitScrollback::reading_rows(const ScrollSpace& space) const {
    return std::max(1, reading_height(space) / space.row_height);
}

RowPosition SplitScrollback::end_top(const ScrollSpace& space) const {
    return top_showing_end(space.lines, end_rows(space));
}

RowPosition SplitScrollback::reading_top(const ScrollSpace& space) const {
    return split_ ? upper_top_ : end_top(space);
}

RowPosition SplitScrollback::reading_bottom(const ScrollSpace& space) const {
    return moved_by_rows(space.lines, reading_top(space), reading_rows(space) - 1);
}

ScrollBarPlace SplitScrollback::scroll_bar(const ScrollSpace& space) const {
    const std::uint64_t first = space.lines.first_line;
    const int maximum =
        static_cast<int>(top_showing_end(space.lines, view_rows(space)).line - first);
    // The saved top can lie below the top of a whole view at the end, so the value is capped to
    // stay within the bar.
    const int value =
        split_ ? std::min(maximum, static_cast<int>(upper_top_.line - first)) : maximum;
    return {maximum, value, static_cast<int>(view_rows(space))};
}

void SplitScrollback::open_at(RowPosition top) {
    split_ = true;
    upper_top_ = top;
}

void SplitScrollback::scroll_by_rows(const ScrollSpace& space, std::int64_t rows) {
    // Measured for the whole view, not the lower pane, since closing the split gives the whole
    // view back to the end.
    const RowPosition bottom = top_showing_end(space.lines, view_rows(space));
    const RowPosition to = moved_by_rows(space.lines, split_ ? upper_top_ : bottom, rows);
    if (to >= bottom) {
        follow_end();
    } else {
        open_at(to);
    }
}

void SplitScrollback::scroll_by_pages(const ScrollSpace& space, std::int64_t pages) {
    // A reading pane of 15 rows pages by 14; one of a single row still moves by 1.
    scroll_by_rows(space, pages * std::max<std::int64_t>(reading_rows(space) - 1, 1));
}

bool SplitScrollback::scroll_to_top(const ScrollSpace& space) {
    const RowPosition top{space.lines.first_line, 0};
    if (top_showing_end(space.lines, view_rows(space)) <= top) {
        return false;
    }
    open_at(top);
    return true;
}

bool SplitScrollback::show_row(const ScrollSpace& space, RowPosition row) {
    if (row >= end_top(space)) {
        return false;  // in the pane that shows the end
    }
    const std::int64_t rows = reading_rows(space);
    if (split_ && row >= upper_top_ && row <= moved_by_rows(space.lines, upper_top_, rows - 1)) {
        return false;
    }
    // With a third of the pane above it, for context.
    const RowPosition top = moved_by_rows(space.lines, row, -rows / 3);
    // The row is at or below this top, so the unsplit view at the end shows it as well.
    if (top >= top_showing_end(space.lines, view_rows(space))) {
        follow_end();
    } else {
        open_at(top);
    }
    return true;
}

void SplitScrollback::keep_from(std::uint64_t first_line) {
    if (upper_top_.line < first_line) {
        upper_top_ = {first_line, 0};
    }
}
