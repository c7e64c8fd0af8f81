#pragma once

#include <cstdint>

#include "app/console/scrollback_blocks.h"
#include "app/console/text_position.h"

// The held text counted in UTF-16 code units, as screen readers count it:
// one for each character and LF, two for one past U+FFFF, from the first
// line held. A unit offset inside such a character stands for its start.

std::uint64_t units_held(const ScrollbackBlocks& blocks);
std::uint64_t unit_offset_in(const ScrollbackBlocks& blocks, TextPosition position);
TextPosition position_at_units(const ScrollbackBlocks& blocks, std::uint64_t units);
