#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/console/line_wrap.h"
#include "app/console/scrollback.h"

// The rows of the lines in sight, each line wrapped once for the current
// metrics. It keeps a bounded number of lines: when full it starts afresh,
// and the lines in sight are wrapped again as they are asked for.
class RowCache {
  public:
    static constexpr std::size_t most_lines = std::size_t{1} << 14;
    static constexpr std::size_t most_rows = std::size_t{1} << 20;

    // New widths: every line is wrapped again.
    void set_metrics(const WrapMetrics& metrics);
    const WrapMetrics& metrics() const { return metrics_; }
    // Text was appended to the line: its rows are wrapped again from the
    // start of its last row when next asked for.
    void grown(std::uint64_t line);
    void clear();

    // Where each row of the line starts, the first at 0. Valid until the next
    // call of any member.
    const std::vector<std::uint32_t>& row_starts(const Scrollback& text, std::uint64_t line);
    std::uint64_t rows(const Scrollback& text, std::uint64_t line) {
        return row_starts(text, line).size();
    }

  private:
    struct Rows {
        std::vector<std::uint32_t> starts;
        bool grown = false;
    };

    WrapMetrics metrics_;
    std::unordered_map<std::uint64_t, Rows> rows_;
    std::size_t held_rows_ = 0;
    // Past the last line held: text appended to a line after it, as most
    // of a stream is, needs no search for its rows.
    std::uint64_t end_line_ = 0;
};
