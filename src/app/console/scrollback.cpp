/*
 * Answers questions about the whole text by handing the block list to helpers that count in bytes
 * or UTF-16 units; the last two methods look into a single block.
 */
#include "app/console/scrollback.h"

#include "app/console/scrollback_offsets.h"
#include "app/console/scrollback_units.h"

std::uint64_t Scrollback::size() const {
    return bytes_held(blocks_);
}

std::uint64_t Scrollback::offset_of(TextPosition position) const {
    return byte_offset_of(blocks_, position);
}

TextPosition Scrollback::position_at(std::uint64_t offset) const {
    return position_at_byte(blocks_, offset);
}

std::string Scrollback::text_between(std::uint64_t from, std::uint64_t to) const {
    return bytes_between(blocks_, from, to);
}

std::uint64_t Scrollback::unit_size() const {
    return units_held(blocks_);
}

std::uint64_t Scrollback::unit_offset_of(TextPosition position) const {
    return unit_offset_in(blocks_, position);
}

TextPosition Scrollback::position_at_unit(std::uint64_t units) const {
    return position_at_units(blocks_, units);
}

// The result holds views into the block, not copies, so it must not be kept across an append,
// which may grow or drop that block.
TextBlock Scrollback::block(std::size_t index) const {
    const ScrollbackBlock& held = blocks_[index];
    return {held.first_line, held.text, held.line_starts};
}

// The line must be one that is held, since its index is its distance from the block's first line.
std::uint32_t Scrollback::start_in_block(std::uint64_t line) const {
    const ScrollbackBlock& held = blocks_.holding(line);
    return held.line_starts[line - held.first_line];
}
