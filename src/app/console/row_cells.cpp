/*
 * Answers where a column is and what lies at an x by walking the row's clusters from its start,
 * adding up their widths. The x begins at 0 for the row, as in wrapping, so tabs reach the same
 * stops.
 */
#include "app/console/row_cells.h"

#include <string_view>

namespace {

// Calls `step(at, cluster, x, width)` for each cluster of the row, left to
// right, until it returns true; returns the x past the last one stepped.
template <typename Step>
std::int64_t walk(const RowCells& row, Step&& step) {
    RunCursor tags(row.line.runs, row.begin);
    const std::string_view text = row.line.text;
    std::int64_t x = 0;
    for (std::size_t at = row.begin; at < row.end && at < text.size();) {
        const Cluster cluster = cluster_at(text, at);
        const std::int64_t width =
            cluster_advance(text[at], cluster, row.metrics->advance_of(tags.tag_at(at)), x);
        if (step(at, cluster, x, width)) {
            return x;
        }
        x += width;
        at += cluster.length;
    }
    return x;
}

}  // namespace

std::int64_t RowCells::x_of(std::size_t column, bool before_cluster) const {
    // For "a" and then a two-cell character of three bytes, at one column a cell, column 2 gives
    // 3, or 1 with `before_cluster`.
    return walk(*this, [&](std::size_t at, Cluster cluster, std::int64_t, std::int64_t) {
        return at >= column || (before_cluster && at + cluster.length > column);
    });
}

std::size_t RowCells::nearest_edge(std::int64_t x) const {
    // Stays when no cluster's middle lies right of `x`.
    std::size_t found = end;
    walk(*this, [&](std::size_t at, Cluster, std::int64_t left, std::int64_t width) {
        if (x < left + width / 2) {
            found = at;
            return true;
        }
        return false;
    });
    return found;
}

std::optional<std::size_t> RowCells::cluster_holding(std::int64_t x) const {
    std::optional<std::size_t> found;
    // The walk's test has no left bound, so a negative x would match the first cluster.
    if (x < 0) {
        return found;
    }
    walk(*this, [&](std::size_t at, Cluster, std::int64_t left, std::int64_t width) {
        // A cluster of no width is never found: an x left of its end is already left of the end of
        // the one before.
        if (x < left + width) {
            found = at;
            return true;
        }
        return false;
    });
    return found;
}
