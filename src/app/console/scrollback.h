#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

struct ScrollbackLimits {
    // Characters, line starts and runs together. Past it the oldest blocks
    // are dropped until a quarter of it is free again.
    std::size_t storage = std::size_t{256} << 20;
    // Characters per block: the step in which old lines are dropped.
    std::size_t block = std::size_t{4} << 20;
    // A longer line goes on in the next line, so one line can never hold
    // more than the bound allows.
    std::size_t longest_line = std::size_t{16} << 20;
};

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
    explicit Scrollback(ScrollbackLimits limits = {});

    // Appends text in one colour (`rgb` for the tag rgb); each LF in it ends
    // the open line. Empty text changes nothing.
    void append(std::string_view text, ColourTag tag, Rgb rgb = {});

    // Lines held are numbered first_line() up to, not including, end_line().
    std::uint64_t first_line() const { return blocks_.front().first_line; }
    std::uint64_t end_line() const;
    std::uint64_t last_line() const { return end_line() - 1; }
    // Everything held is one empty line.
    bool empty() const;
    LineView line(std::uint64_t number) const;
    std::size_t line_length(std::uint64_t number) const { return line(number).text.size(); }

    // Lines dropped to keep memory bounded, counted since creation.
    std::uint64_t dropped_lines() const { return dropped_lines_; }
    std::size_t storage_bytes() const { return earlier_storage_ + storage_of(blocks_.back()); }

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
    std::size_t block_count() const { return blocks_.size(); }
    std::size_t block_of(std::uint64_t line) const;
    TextBlock block(std::size_t index) const;

    // Where a line starts within its block's text.
    std::uint32_t start_in_block(std::uint64_t line) const;

    // The notice that stands for dropped lines: "[... {count} ...]".
    static std::string dropped_notice(std::uint64_t count);

  private:
    // A character boundary in a block and the units before it.
    struct UnitMark {
        std::uint32_t byte = 0;
        std::uint32_t units = 0;
    };
    // Unit offsets in a block past ASCII are found from the nearest mark,
    // one for about every this many bytes.
    static constexpr std::size_t unit_mark_stride = 4096;
    // Bytes in a line, LF included, below which a block's index may have
    // to grow; two runs a line are made room for.
    static constexpr std::size_t short_line = 32;

    struct Block {
        std::uint64_t first_line = 0;
        // Offset of its first character counted since creation.
        std::uint64_t first_offset = 0;
        std::string text;
        std::vector<std::uint32_t> line_starts;
        // Index in `runs` of each line's first run.
        std::vector<std::uint32_t> run_starts;
        std::vector<TextRun> runs;
        // Units counted since creation before its first character, and in
        // its text: as many as its bytes while it is all ASCII.
        std::uint64_t first_unit = 0;
        std::uint64_t units = 0;
        // Made when first asked for, and only for a block past ASCII.
        mutable std::vector<UnitMark> unit_marks;
    };

    static std::size_t storage_of(const Block& block);
    void start_block(std::uint64_t first_line, std::uint64_t first_offset,
                     std::uint64_t first_unit);
    static const std::vector<UnitMark>& unit_marks_of(const Block& block);
    static std::uint64_t units_before(const Block& block, std::size_t byte);
    static std::size_t byte_at_units(const Block& block, std::uint64_t units);
    void append_to_open_line(std::string_view piece, ColourTag tag, Rgb rgb);
    void end_open_line();
    void move_open_line_to_new_block();
    void keep_within_storage();
    std::size_t open_line_length() const;
    const Block& block_holding(std::uint64_t line) const;
    std::size_t block_at_offset(std::uint64_t absolute_offset) const;
    std::uint64_t absolute_offset_of(TextPosition position) const;

    ScrollbackLimits limits_;
    std::deque<Block> blocks_;
    // Storage of every block but the last, which is the one that grows.
    std::size_t earlier_storage_ = 0;
    std::uint64_t dropped_lines_ = 0;
};
