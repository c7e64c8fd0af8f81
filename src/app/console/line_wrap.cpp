/*
 * Cuts a line into rows greedily: clusters are measured one by one, and when one would cross the
 * edge, a helper picks the next row's start and measuring resumes there from zero. The offsets
 * returned begin with `from` itself.
 */
#include "app/console/line_wrap.h"

#include <string_view>

namespace {

constexpr std::size_t no_blank = std::string_view::npos;

// Where the row that overflows at `index` (a cluster's start) ends and the
// next one starts.
std::size_t next_row_start(std::string_view text, std::size_t index, std::size_t last_blank) {
    if (is_wrap_blank(text, index, cluster_at(text, index))) {
        while (index < text.size() && is_wrap_blank(text, index, cluster_at(text, index))) {
            ++index;
        }
        return index;
    }
    // With width 5 and one column a cell, "ab cdef" overflows at e (index 5); the last blank is at
    // 2, so the row starts at 3.
    return last_blank != no_blank ? last_blank + 1 : index;
}

}  // namespace

std::vector<std::uint32_t> wrap_line(LineView line, const WrapMetrics& metrics, std::size_t from) {
    std::vector<std::uint32_t> starts{static_cast<std::uint32_t>(from)};
    const std::string_view text = line.text;
    RunCursor tags(line.runs, from);
    std::size_t row_start = from;
    std::size_t last_blank = no_blank;
    std::int64_t x = 0;
    std::size_t index = from;
    while (index < text.size()) {
        const Cluster cluster = cluster_at(text, index);
        const std::int64_t step =
            cluster_advance(text[index], cluster, metrics.advance_of(tags.tag_at(index)), x);
        // A cluster wider than the whole row still stays on it; without the second test the loop
        // would never advance.
        if (x + step > metrics.width && index > row_start) {
            row_start = next_row_start(text, index, last_blank);
            // Blanks that hang to the line's end open no empty row.
            if (row_start == text.size()) {
                break;
            }
            starts.push_back(static_cast<std::uint32_t>(row_start));
            index = row_start;
            last_blank = no_blank;
            x = 0;
            continue;
        }
        if (is_wrap_blank(text, index, cluster)) {
            last_blank = index;
        }
        x += step;
        index += cluster.length;
    }
    return starts;
}
