/*
 * Maps positions to UTF-16 unit offsets and back, in two steps: the block's running unit count,
 * less that of the first block held, places the block, and its own index converts between bytes
 * and units inside it. Input outside the held text is capped to its start or end.
 */
#include "app/console/scrollback_units.h"

#include <algorithm>

std::uint64_t units_held(const ScrollbackBlocks& blocks) {
    return blocks.back().end_unit() - blocks.front().first_unit;
}

std::uint64_t unit_offset_in(const ScrollbackBlocks& blocks, TextPosition position) {
    if (position.line < blocks.first_line()) {
        return 0;
    }
    if (position.line >= blocks.end_line()) {
        return units_held(blocks);
    }
    const ScrollbackBlock& block = blocks.holding(position.line);
    const std::size_t column =
        std::min<std::size_t>(position.column, blocks.line(position.line).text.size());
    const std::size_t byte = block.line_starts[position.line - block.first_line] + column;
    return block.first_unit - blocks.front().first_unit + block.units.before(block.text, byte);
}

TextPosition position_at_units(const ScrollbackBlocks& blocks, std::uint64_t units) {
    units = std::min(units, units_held(blocks));
    const std::uint64_t base = blocks.front().first_unit;
    // Finds the first block starting past the wanted unit, so the one before it holds that unit.
    // The first block's rebased start is 0, which guarantees there is a block before.
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), units,
                                        [base](std::uint64_t wanted, const ScrollbackBlock& block) {
                                            return wanted < block.first_unit - base;
                                        });
    const ScrollbackBlock& block = *(after - 1);
    return block.position_of(block.units.byte_at(block.text, units - (block.first_unit - base)));
}
