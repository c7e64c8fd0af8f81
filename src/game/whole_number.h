#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number as a packet writes it: an optional sign and decimal digits,
// with the game's white space allowed around them ("  +50", "-3 "). Empty when
// the text is anything else or the number does not fit in 64 bits.
std::optional<std::int64_t> parse_whole_number(std::string_view text);

// A run of decimal digits found in the game's text. Empty when it is not such
// a run or does not fit in 64 bits.
std::optional<std::int64_t> parse_digits(std::string_view digits);
