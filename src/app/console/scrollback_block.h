#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/arrival_time.h"
#include "app/console/block_units.h"
#include "app/console/colour_tag.h"
#include "app/console/text_position.h"

// Where a colour starts within its line; it lasts until the next run of the
// line starts or the line ends. Eight bytes, the Rgb in what would be padding.
struct TextRun {
    std::uint32_t start = 0;
    ColourTag tag = ColourTag::white;
    Rgb rgb{};  // for the tag rgb

    bool operator==(const TextRun&) const = default;
};
static_assert(sizeof(TextRun) == 8, "the console keeps one per colour change of hours of text");

// One line as held: its characters without the LF, and its colour runs (none
// when the line is empty).
struct LineView {
    std::string_view text;
    std::span<const TextRun> runs;
};

// A stretch of consecutive lines stored together: their characters back to
// back, each closed line followed by its LF, and where each line starts.
struct TextBlock {
    std::uint64_t first_line = 0;
    std::string_view text;
    std::span<const std::uint32_t> line_starts;
};

// Consecutive lines held together, with where each line and its first
// colour run start. Its last line is open until it gets its LF; a block
// only grows at its end, or loses its open line to the next block.
struct ScrollbackBlock {
    std::uint64_t first_line = 0;
    // Offset of its first character counted since creation, and the units
    // before it.
    std::uint64_t first_offset = 0;
    std::uint64_t first_unit = 0;
    std::string text;
    std::vector<std::uint32_t> line_starts;
    // Index in `runs` of each line's first run.
    std::vector<std::uint32_t> run_starts;
    std::vector<TextRun> runs;
    // Each line's time of arrival, 0 until its first character or LF.
    std::vector<ArrivalTime> arrivals;
    BlockUnits units;

    // Makes room for `bytes` of text in lines of any length.
    void reserve(std::size_t bytes);
    // Characters, line starts, runs and times together.
    std::size_t storage() const;

    std::uint64_t end_line() const { return first_line + line_starts.size(); }
    std::uint64_t end_offset() const { return first_offset + text.size(); }
    std::uint64_t end_unit() const { return first_unit + units.count(); }
    std::size_t open_line_length() const { return text.size() - line_starts.back(); }

    // Adds text without an LF to the open line (`rgb` for the tag rgb).
    void append(std::string_view piece, ColourTag tag, Rgb rgb);
    void add_line_feed() {
        text.push_back('\n');
        units.add_line_feed();
    }
    // Opens a line after what the block holds.
    void start_line() {
        line_starts.push_back(static_cast<std::uint32_t>(text.size()));
        run_starts.push_back(static_cast<std::uint32_t>(runs.size()));
        arrivals.push_back(0);
    }
    // Numbers its lines, offsets and units on from `previous`.
    void follow(const ScrollbackBlock& previous) {
        first_line = previous.end_line();
        first_offset = previous.end_offset();
        first_unit = previous.end_unit();
    }
    // Moves the open line to `next`, an empty block, which then follows it.
    void move_open_line_to(ScrollbackBlock& next);

    // The line at `index`, its LF left out when `closed`.
    LineView line(std::size_t index, bool closed) const;
    // The line and column of `byte` in the text.
    TextPosition position_of(std::size_t byte) const;
};
