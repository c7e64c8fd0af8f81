#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "app/console/colour_tag.h"
#include "app/console/scrollback_block.h"

struct ScrollbackLimits {
    // Characters, line starts, runs and times together. Past it the oldest blocks
    // are dropped until a quarter of it is free again.
    std::size_t storage = std::size_t{256} << 20;
    // Characters per block: the step in which old lines are dropped.
    std::size_t block = std::size_t{4} << 20;
    // A longer line goes on in the next line, so one line can never hold
    // more than the bound allows.
    std::size_t longest_line = std::size_t{16} << 20;
};

// The notice that stands for dropped lines: "[... {count} ...]".
std::string dropped_lines_notice(std::uint64_t count);

// Lines in blocks of a few MiB, oldest first, within the storage bound.
//
// An append costs the length of its text however much is held, and
// dropping old lines frees whole blocks at once: a block always holds whole
// lines. Lines are numbered from 0 since creation; the last line is open
// and there is always one, empty at first. Once old lines are dropped, a
// block of one grey notice stands where the last dropped line was.
class ScrollbackBlocks {
  public:
    explicit ScrollbackBlocks(ScrollbackLimits limits);

    // Appends text in one colour; each LF in it ends the open line. Empty
    // text changes nothing.
    void append(std::string_view text, ColourTag tag, Rgb rgb);
    // The time of what is appended from now on: a line takes the time of its
    // first character or of its LF, whichever comes first.
    void set_arrival_time(ArrivalTime now) { now_ = now; }
    ArrivalTime arrival_time(std::uint64_t line) const {
        const ScrollbackBlock& block = holding(line);
        return block.arrivals[line - block.first_line];
    }

    std::size_t count() const { return blocks_.size(); }
    const ScrollbackBlock& operator[](std::size_t index) const { return blocks_[index]; }
    auto begin() const { return blocks_.begin(); }
    auto end() const { return blocks_.end(); }
    const ScrollbackBlock& front() const { return blocks_.front(); }
    const ScrollbackBlock& back() const { return blocks_.back(); }

    std::uint64_t first_line() const { return blocks_.front().first_line; }
    std::uint64_t end_line() const { return blocks_.back().end_line(); }
    std::size_t block_of(std::uint64_t line) const;
    const ScrollbackBlock& holding(std::uint64_t line) const { return blocks_[block_of(line)]; }
    LineView line(std::uint64_t number) const;

    std::uint64_t dropped_lines() const { return dropped_lines_; }
    std::size_t storage_bytes() const { return earlier_storage_ + blocks_.back().storage(); }

  private:
    ScrollbackBlock& start_block();
    void append_to_open_line(std::string_view piece, ColourTag tag, Rgb rgb);
    void stamp_open_line();
    void end_open_line();
    void move_open_line_to_new_block();
    void keep_within_storage();
    void drop_oldest();
    void put_dropped_notice();

    ScrollbackLimits limits_;
    std::deque<ScrollbackBlock> blocks_;
    // Storage of every block but the last, which is the one that grows.
    std::size_t earlier_storage_ = 0;
    std::uint64_t dropped_lines_ = 0;
    ArrivalTime now_ = 0;
    bool open_line_stamped_ = false;
};
