#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/console/colour_tag.h"
#include "app/console/scrollback_block.h"
#include "app/console/scrollback_blocks.h"
#include "app/console/text_position.h"

// The console's text: hours of output in little memory, as flat storage.
//
// Lines live in blocks of a few MiB, each one growing byte store with the
// lines' start offsets and a compact list of colour runs, so an append costs
// the length of its text however much is held, and dropping old lines frees
// whole blocks at once. Lines are numbered from 0 since creation; the last
// line is open (text is appended to it) and there is always one, empty at
// first. Once old lines are dropped, a grey notice stands where the last
// dropped line was.
class Scrollback {
  public:
    explicit Scrollback(ScrollbackLimits limits = {}) : blocks_(limits) {}

    // Appends text in one colour (`rgb` for the tag rgb); each LF in it ends
    // the open line. Empty text changes nothing.
    void append(std::string_view text, ColourTag tag, Rgb rgb = {}) {
        blocks_.append(text, tag, rgb);
    }

    // The time stamped on what is appended from now on: a line takes the
    // time of its first character or of its LF, whichever comes first.
    void set_arrival_time(ArrivalTime now) { blocks_.set_arrival_time(now); }
    // 0 for the open line until something is appended to it.
    ArrivalTime arrival_time(std::uint64_t line) const { return blocks_.arrival_time(line); }

    // Lines held are numbered first_line() up to, not including, end_line().
    std::uint64_t first_line() const { return blocks_.first_line(); }
    std::uint64_t end_line() const { return blocks_.end_line(); }
    std::uint64_t last_line() const { return end_line() - 1; }
    // Everything held is one empty line.
    bool empty() const { return blocks_.count() == 1 && blocks_.back().text.empty(); }
    LineView line(std::uint64_t number) const { return blocks_.line(number); }
    std::size_t line_length(std::uint64_t number) const { return line(number).text.size(); }

    // Lines dropped to keep memory bounded, counted since creation.
    std::uint64_t dropped_lines() const { return blocks_.dropped_lines(); }
    std::size_t storage_bytes() const { return blocks_.storage_bytes(); }

    // The text as one sequence of characters with an LF between lines, as
    // screen readers and copying see it. Offsets count from the first line
    // held.
    std::uint64_t size() const;
    std::uint64_t offset_of(TextPosition position) const;
    TextPosition position_at(std::uint64_t offset) const;
    std::string text_between(std::uint64_t from, std::uint64_t to) const;
    std::string text_between(TextPosition from, TextPosition to) const {
        return text_between(offset_of(from), offset_of(to));
    }

    // The same text counted in UTF-16 code units, as screen readers count
    // it: one for each character, two for one past U+FFFF. A unit offset
    // inside such a character stands for its start.
    std::uint64_t unit_size() const;
    std::uint64_t unit_offset_of(TextPosition position) const;
    TextPosition position_at_unit(std::uint64_t units) const;

    // Blocks for searching the text in place, oldest first.
    std::size_t block_count() const { return blocks_.count(); }
    std::size_t block_of(std::uint64_t line) const { return blocks_.block_of(line); }
    TextBlock block(std::size_t index) const;

    // Where a line starts within its block's text.
    std::uint32_t start_in_block(std::uint64_t line) const;

    // The notice that stands for dropped lines: "[... {count} ...]".
    static std::string dropped_notice(std::uint64_t count) { return dropped_lines_notice(count); }

  private:
    ScrollbackBlocks blocks_;
};
