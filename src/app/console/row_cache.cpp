/*
 * Keeps each line's row starts by line number, wrapping a line when it is first asked for.
 * Appended text only marks its entry, so several appends between two requests cost one wrap of the
 * tail.
 */
#include "app/console/row_cache.h"

#include <algorithm>

void RowCache::set_metrics(const WrapMetrics& metrics) {
    if (metrics != metrics_) {
        metrics_ = metrics;
        clear();
    }
}

void RowCache::clear() {
    rows_.clear();
    held_rows_ = 0;
    end_line_ = 0;
}

void RowCache::grown(std::uint64_t line) {
    if (line >= end_line_) {
        return;
    }
    const auto found = rows_.find(line);
    if (found != rows_.end()) {
        found->second.grown = true;
    }
}

const std::vector<std::uint32_t>& RowCache::row_starts(const Scrollback& text, std::uint64_t line) {
    if (const auto found = rows_.find(line); found != rows_.end()) {
        Rows& rows = found->second;
        if (rows.grown) {
            // wrap_line gives the start it was passed back as its first element, so the old one is
            // taken out first: {0, 80} with a tail of {80, 160} becomes {0, 80, 160}, one row more
            // held.
            const std::uint32_t last_row = rows.starts.back();
            rows.starts.pop_back();
            const std::vector<std::uint32_t> tail = wrap_line(text.line(line), metrics_, last_row);
            rows.starts.insert(rows.starts.end(), tail.begin(), tail.end());
            held_rows_ += tail.size() - 1;
            rows.grown = false;
        }
        return rows.starts;
    }
    std::vector<std::uint32_t> starts = wrap_line(text.line(line), metrics_);
    // Tested before adding, so a single line of more than `most_rows` rows is still held, alone.
    if (rows_.size() >= most_lines || held_rows_ + starts.size() > most_rows) {
        clear();
    }
    held_rows_ += starts.size();
    // Must follow the clear above, which sets it to 0.
    end_line_ = std::max(end_line_, line + 1);
    return rows_.emplace(line, Rows{std::move(starts)}).first->second.starts;
}
