#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/console/arrival_time.h"
#include "app/console/scrollback.h"
#include "app/console/text_position.h"

// Lines copied out of the console with their colour runs and times, for a
// thread that writes them while the console goes on.
class SnapshotChunk {
  public:
    void add(LineView line, ArrivalTime arrival);
    // Room for about this many characters, so adding does not move them.
    void reserve(std::size_t characters);
    std::size_t line_count() const { return line_starts_.size() - 1; }
    LineView line(std::size_t index) const;
    ArrivalTime arrival(std::size_t index) const { return arrivals_.at(index); }
    // What it holds, characters, runs and times.
    std::size_t bytes() const;

  private:
    std::string text_;
    std::vector<std::size_t> line_starts_{0};
    std::vector<TextRun> runs_;
    std::vector<std::size_t> run_starts_{0};
    std::vector<ArrivalTime> arrivals_;
};

// Copies the console as it was when it was made, a step at a time, so the
// window never waits for a whole copy: lines are only ever added at the end,
// so everything up to `end` stays as it was, unless the console drops its
// oldest lines to keep within its bound meanwhile; a notice then stands for
// those not copied yet.
class SnapshotCursor {
  public:
    SnapshotCursor(const Scrollback& text, TextPosition end);

    bool done() const { return next_ > end_.line; }
    // Copies whole lines into a chunk until it holds about `bytes`.
    SnapshotChunk copy_step(const Scrollback& text, std::size_t bytes);
    // The characters to copy when it was made, LFs included.
    std::uint64_t size() const { return size_; }

  private:
    TextPosition end_;
    std::uint64_t next_;
    std::uint64_t size_;
};
