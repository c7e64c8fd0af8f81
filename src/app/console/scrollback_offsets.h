#pragma once

#include <cstdint>
#include <string>

#include "app/console/scrollback_blocks.h"
#include "app/console/text_position.h"

// The held text as one sequence of characters with an LF between lines, as
// copying sees it, in bytes counted from the first line held. Positions
// before the first line or past a line's end stand for where it starts or
// ends.

std::uint64_t bytes_held(const ScrollbackBlocks& blocks);
std::uint64_t byte_offset_of(const ScrollbackBlocks& blocks, TextPosition position);
TextPosition position_at_byte(const ScrollbackBlocks& blocks, std::uint64_t offset);
std::string bytes_between(const ScrollbackBlocks& blocks, std::uint64_t from, std::uint64_t to);
