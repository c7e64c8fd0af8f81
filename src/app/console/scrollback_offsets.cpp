/*
 * Converts between line and column positions and byte offsets into the held text, and copies out a
 * byte range. Blocks carry running offsets, so the first block's offset is subtracted to make the
 * held text start at 0. Both position lookup and copying find their block by binary search, after
 * capping the offset they are given.
 */
#include "app/console/scrollback_offsets.h"

#include <algorithm>

namespace {

std::size_t block_at_byte(const ScrollbackBlocks& blocks, std::uint64_t offset) {
    const std::uint64_t base = blocks.front().first_offset;
    // Picks the last block starting at or before the offset: with blocks at 0 and 100, offset 100
    // belongs to the second. The first block always starts at 0 here, so the result is never
    // before it.
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), offset,
                                        [base](std::uint64_t wanted, const ScrollbackBlock& block) {
                                            return wanted < block.first_offset - base;
                                        });
    return static_cast<std::size_t>(after - blocks.begin() - 1);
}

}  // namespace

std::uint64_t bytes_held(const ScrollbackBlocks& blocks) {
    return blocks.back().end_offset() - blocks.front().first_offset;
}

std::uint64_t byte_offset_of(const ScrollbackBlocks& blocks, TextPosition position) {
    if (position.line < blocks.first_line()) {
        return 0;
    }
    if (position.line >= blocks.end_line()) {
        return bytes_held(blocks);
    }
    const ScrollbackBlock& block = blocks.holding(position.line);
    const std::uint64_t column =
        std::min<std::uint64_t>(position.column, blocks.line(position.line).text.size());
    return block.first_offset - blocks.front().first_offset +
           block.line_starts[position.line - block.first_line] + column;
}

TextPosition position_at_byte(const ScrollbackBlocks& blocks, std::uint64_t offset) {
    offset = std::min(offset, bytes_held(blocks));
    const ScrollbackBlock& block = blocks[block_at_byte(blocks, offset)];
    return block.position_of(offset - (block.first_offset - blocks.front().first_offset));
}

std::string bytes_between(const ScrollbackBlocks& blocks, std::uint64_t from, std::uint64_t to) {
    to = std::min(to, bytes_held(blocks));
    std::string text;
    // Returning early for an empty or reversed range also keeps the unsigned `to - from` below
    // from wrapping.
    if (from >= to) {
        return text;
    }
    text.reserve(to - from);
    const std::uint64_t base = blocks.front().first_offset;
    for (std::size_t index = block_at_byte(blocks, from); index < blocks.count(); ++index) {
        const ScrollbackBlock& block = blocks[index];
        const std::uint64_t start = block.first_offset - base;
        if (start >= to) {
            break;
        }
        // For bytes 120 to 170 and a block of 50 bytes starting at 100, this takes its bytes 20 to
        // 50; the next block, starting at 150, gives bytes 0 to 20.
        const std::uint64_t begin = std::max(from, start) - start;
        const std::uint64_t end = std::min<std::uint64_t>(to - start, block.text.size());
        text.append(block.text, begin, end - begin);
    }
    return text;
}
