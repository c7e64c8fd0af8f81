#include "app/console/scrollback_block.h"

#include <algorithm>

namespace {

// Bytes in a line, LF included, below which an index reserved for a block
// of text may have to grow; two runs a line are made room for.
constexpr std::size_t short_line = 32;

}  // namespace

void ScrollbackBlock::reserve(std::size_t bytes) {
    // Untouched capacity costs address space only, and growing the text in
    // place never copies what it holds; one byte more holds the LF of a
    // line that fills it.
    text.reserve(bytes + 1);
    // The index gets room for a block of short lines as well. Regrown, a
    // vector leaves its old buffer behind, and once the allocator keeps
    // large buffers in its heap (after any such buffer was freed) the old
    // ones stay resident: a fifth more memory for every line held.
    const std::size_t lines = bytes / short_line + 1;
    line_starts.reserve(lines);
    run_starts.reserve(lines);
    arrivals.reserve(lines);
    runs.reserve(2 * lines);
}

std::size_t ScrollbackBlock::storage() const {
    return text.size() + sizeof(std::uint32_t) * (line_starts.size() + run_starts.size()) +
           sizeof(ArrivalTime) * arrivals.size() + sizeof(TextRun) * runs.size();
}

void ScrollbackBlock::append(std::string_view piece, ColourTag tag, Rgb rgb) {
    if (runs.size() == run_starts.back() || runs.back().tag != tag || runs.back().rgb != rgb) {
        runs.push_back({static_cast<std::uint32_t>(open_line_length()), tag, rgb});
    }
    text.append(piece);
    units.add(piece);
}

void ScrollbackBlock::move_open_line_to(ScrollbackBlock& next) {
    const std::uint32_t start = line_starts.back();
    const std::uint32_t first_run = run_starts.back();
    next.text.assign(text, start);
    next.runs.assign(runs.begin() + first_run, runs.end());
    next.arrivals.back() = arrivals.back();
    next.units.add(next.text);
    units.cut(next.text);
    text.resize(start);
    line_starts.pop_back();
    run_starts.pop_back();
    arrivals.pop_back();
    runs.resize(first_run);
    next.follow(*this);
}

LineView ScrollbackBlock::line(std::size_t index, bool closed) const {
    const bool last_in_block = index + 1 == line_starts.size();
    const std::size_t start = line_starts[index];
    std::size_t end = last_in_block ? text.size() : line_starts[index + 1] - 1;
    if (last_in_block && closed) {
        --end;  // its LF
    }
    const std::size_t first_run = run_starts[index];
    const std::size_t end_run = last_in_block ? runs.size() : run_starts[index + 1];
    return {std::string_view(text).substr(start, end - start),
            std::span(runs).subspan(first_run, end_run - first_run)};
}

TextPosition ScrollbackBlock::position_of(std::size_t byte) const {
    const auto after = std::upper_bound(line_starts.begin(), line_starts.end(), byte);
    const auto index = static_cast<std::size_t>(after - line_starts.begin() - 1);
    return {first_line + index, byte - line_starts[index]};
}
