#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The console holds UTF-8 text; a column is a byte offset at the start of a
// character (laid out and hit-tested by clusters of them: cell_layout.h). A
// byte that starts no valid sequence (which only the client's own texts
// could hold) is a character of its own.

std::size_t multi_byte_length(std::string_view text, std::size_t at);

// The bytes the character at `at` takes. Inline for the ASCII that nearly
// every character is: layout steps through every character in sight.
inline std::size_t character_length(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]) < 0x80 ? 1 : multi_byte_length(text, at);
}

// The character as screen readers and the clipboard count it: in UTF-16
// code units, two for one past U+FFFF.
inline std::uint64_t units_of_length(std::size_t length) {
    return length == 4 ? 2 : 1;
}

// The UTF-16 code units of a whole text.
std::uint64_t units_in(std::string_view text);
