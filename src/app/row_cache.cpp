/*
 * Wraps a scrollback line when its rows are first asked for and keeps the result until the metrics
 * change, the line is erased or a limit is reached. held_rows_ must stay the sum of the stored
 * sizes.
 */
#include "app/row_cache.h"

void RowCache::set_metrics(const WrapMetrics& metrics) {
    if (metrics != metrics_) {
        metrics_ = metrics;
        clear();
    }
}

void RowCache::clear() {
    rows_.clear();
    held_rows_ = 0;
}

void RowCache::erase(std::uint64_t line) {
    const auto found = rows_.find(line);
    if (found != rows_.end()) {
        held_rows_ -= found->second.size();
        rows_.erase(found);
    }
}

const std::vector<std::uint32_t>& RowCache::row_starts(const Scrollback& text, std::uint64_t line) {
    if (const auto found = rows_.find(line); found != rows_.end()) {
        return found->second;
    }
    std::vector<std::uint32_t> starts = wrap_line(text.line(line), metrics_);
    // Passing either limit drops everything, and references returned earlier with it.
    if (rows_.size() >= most_lines || held_rows_ + starts.size() > most_rows) {
        clear();
    }
    // Counted before the move, which empties starts.
    held_rows_ += starts.size();
    return rows_.emplace(line, std::move(starts)).first->second;
}
