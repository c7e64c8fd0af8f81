#pragma once

#include <cstddef>

// The character Windows-1252 gives a byte of 128 or more, written to `out` as
// UTF-8 (at most windows_1252_longest bytes); returns how many bytes it
// wrote, none for the five bytes it leaves unassigned. It is what a server
// that never agreed on a character set most likely meant by a byte that is
// not UTF-8: Latin-1's letters, and the quotes, dashes and euro sign that
// Windows puts in 128 to 159, where Latin-1's controls would draw nothing.
std::size_t copy_windows_1252(unsigned char byte, char* out);

inline constexpr std::size_t windows_1252_longest = 3;
