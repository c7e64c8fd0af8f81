/*
 * Copies console lines into chunks that own their text, so another thread can read them while the
 * console changes. A chunk packs its lines end to end with tables of where each starts; the cursor
 * fills one chunk per step and remembers the next line to copy.
 */
#include "app/console/console_snapshot.h"

#include <algorithm>

void SnapshotChunk::add(LineView line, ArrivalTime arrival) {
    text_ += line.text;
    arrivals_.push_back(arrival);
    line_starts_.push_back(text_.size());
    runs_.insert(runs_.end(), line.runs.begin(), line.runs.end());
    run_starts_.push_back(runs_.size());
}

void SnapshotChunk::reserve(std::size_t characters) {
    text_.reserve(characters);
}

// The result points into this chunk: it must not outlive it or be kept across an add.
LineView SnapshotChunk::line(std::size_t index) const {
    const std::size_t start = line_starts_.at(index);
    const std::size_t first_run = run_starts_.at(index);
    return {std::string_view(text_).substr(start, line_starts_.at(index + 1) - start),
            std::span(runs_).subspan(first_run, run_starts_.at(index + 1) - first_run)};
}

std::size_t SnapshotChunk::bytes() const {
    return text_.size() + runs_.size() * sizeof(TextRun) +
           (line_starts_.size() + run_starts_.size()) * sizeof(std::size_t) +
           arrivals_.size() * sizeof(ArrivalTime);
}

SnapshotCursor::SnapshotCursor(const Scrollback& text, TextPosition end)
    : end_(end), next_(text.first_line()), size_(text.offset_of(end)) {}

SnapshotChunk SnapshotCursor::copy_step(const Scrollback& text, std::size_t bytes) {
    SnapshotChunk chunk;
    chunk.reserve(bytes);
    if (next_ < text.first_line()) {
        const std::string notice = Scrollback::dropped_notice(text.first_line() - next_);
        const TextRun grey{0, ColourTag::debug};
        // The console's own notice stands first: it came with the drop.
        chunk.add({notice, std::span(&grey, 1)}, text.arrival_time(text.first_line()));
        next_ = text.first_line();
    }
    // At least one line goes in whatever its length, so a line larger than the step cannot stall
    // the copy.
    while (!done() && (chunk.line_count() == 0 || chunk.bytes() < bytes)) {
        LineView line = text.line(next_);
        // The last line may have grown since the cursor was made, so text and runs from the end
        // column on are cut off.
        if (next_ == end_.line) {
            line.text = line.text.substr(0, end_.column);
            const auto outside =
                std::find_if(line.runs.begin(), line.runs.end(),
                             [&](const TextRun& run) { return run.start >= end_.column; });
            line.runs = line.runs.first(static_cast<std::size_t>(outside - line.runs.begin()));
        }
        // A last line left empty is the end of the one before, not a line.
        if (next_ < end_.line || !line.text.empty()) {
            chunk.add(line, text.arrival_time(next_));
        }
        ++next_;
    }
    return chunk;
}
