#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

// The word around a column of a line, as a double click selects it: a run of
// letters (any character past ASCII counting as one), digits and '_', or of
// blanks, or else the one character there with the marks that join it.
// Past the end of the line, the empty range at its end.
std::pair<std::size_t, std::size_t> word_bounds(std::string_view line, std::size_t column);
