#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/console/line_wrap.h"
#include "app/console/scrollback.h"

// A row of a line as wrapping cut it (the columns from `begin` up to `end`),
// laid out in cells (cell_layout.h) at the metrics' advances: where each
// cluster is, and which one a point is on. The view hit-tests, selects and
// marks by these, in 1/64 pixel; tests in columns.
struct RowCells {
    LineView line;
    std::size_t begin = 0;
    std::size_t end = 0;
    const WrapMetrics* metrics = nullptr;

    // From the row's start to a column of it; a column inside a cluster
    // counts from the cluster's end, or its start when `before_cluster`.
    std::int64_t x_of(std::size_t column, bool before_cluster = false) const;
    // The edge between clusters nearest `x`, as a click or a drag selects:
    // the left half of a wide cell is before its character, the right half
    // after it; past the text, the row's end.
    std::size_t nearest_edge(std::int64_t x) const;
    // The start of the cluster whose cells hold `x`, as a link is clicked;
    // none left of the row or past its text.
    std::optional<std::size_t> cluster_holding(std::int64_t x) const;
};
