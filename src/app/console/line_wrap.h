#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/console/cell_layout.h"
#include "app/console/colour_tag.h"
#include "app/console/scrollback.h"

// Widths for laying a line out in rows of cells (cell_layout.h). Both
// console fonts are fixed-pitch, so every cell of a tag is as wide as the
// next and a row's width is arithmetic; any unit serves (the view uses 1/64
// pixel, tests columns).
struct WrapMetrics {
    std::array<std::int64_t, colour_tag_count> advance{};
    // Room in a row.
    std::int64_t width = 0;

    std::int64_t advance_of(ColourTag tag) const { return advance[static_cast<std::size_t>(tag)]; }
    bool operator==(const WrapMetrics&) const = default;
};

inline constexpr int tab_stop_columns = 8;

inline bool is_wrap_blank(char c) {
    return c == ' ' || c == '\t';
}

// How far a cluster at `x` in its row, starting with byte `c`, moves the
// next one on: a tab goes to the next tab stop, and every other cluster
// takes its cells at its tag's advance (`advance` a cell); a CR (kept for
// copying, as received) takes none.
inline std::int64_t cluster_advance(char c, Cluster cluster, std::int64_t advance, std::int64_t x) {
    if (c != '\t' || advance <= 0) {
        return advance * cluster.cells;
    }
    const std::int64_t stop = advance * tab_stop_columns;
    return stop - x % stop;
}

// A blank a row may break after: a space or a tab that no mark joins.
inline bool is_wrap_blank(std::string_view text, std::size_t at, Cluster cluster) {
    return cluster.length == 1 && is_wrap_blank(text[at]);
}

// Walks a line's characters with the tag each one is shown in, from a place
// found by halving, so starting in the middle of a line of many colours
// costs little.
class RunCursor {
  public:
    RunCursor(std::span<const TextRun> runs, std::size_t from) : runs_(runs) {
        const auto after =
            std::upper_bound(runs.begin(), runs.end(), from,
                             [](std::size_t at, const TextRun& run) { return at < run.start; });
        run_ = after == runs.begin() ? 0 : static_cast<std::size_t>(after - runs.begin() - 1);
    }

    ColourTag tag_at(std::size_t index) {
        while (run_ + 1 < runs_.size() && runs_[run_ + 1].start <= index) {
            ++run_;
        }
        while (run_ > 0 && runs_[run_].start > index) {
            --run_;
        }
        return runs_.empty() ? ColourTag::white : runs_[run_].tag;
    }

  private:
    std::span<const TextRun> runs_;
    std::size_t run_ = 0;
};

// Cuts a line into rows for a width: where each row starts, from `from` (the
// start of a row) on. A row breaks after the last blank before the edge, or
// between any two clusters of a word longer than a row (a wide one that
// would cross the edge goes to the next row whole); blanks at the edge hang
// past it rather than start a row, and every row holds at least one cluster.
// Costs the length of the line from `from`; a line that grew is wrapped
// again from the start of its last row, since the rows before it stay.
std::vector<std::uint32_t> wrap_line(LineView line, const WrapMetrics& metrics,
                                     std::size_t from = 0);
