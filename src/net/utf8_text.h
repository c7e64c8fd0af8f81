#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/windows_1252.h"

// Received text is UTF-8: valid sequences are kept, and every other byte of
// 128 and above (overlong forms, surrogates, code points past U+10FFFF,
// stray continuation bytes, sequences cut short, Latin-1 from a server that
// never agreed on UTF-8) is taken as its Windows-1252 character, as chat and
// terminal clients fall back; the five bytes Windows-1252 leaves unassigned
// are dropped.

// What starts a text: a valid sequence of `length` bytes (an ASCII byte is
// one), no valid sequence (length 0), or the start of one that the text ends
// too soon to tell (`cut`, length 0).
struct Utf8Sequence {
    std::size_t length = 0;
    bool cut = false;
};
Utf8Sequence utf8_sequence(std::string_view bytes);

// copy_utf8 writes at most this many bytes for each byte it reads.
inline constexpr std::size_t decoded_growth = windows_1252_longest;

// Copies `bytes` decoded to `out`, which has room for decoded_growth bytes
// for each of them, and returns how many bytes it wrote. A sequence cut off
// by the end of `bytes` is neither copied nor decoded: `cut` says how many
// bytes of it end `bytes`, for the caller to finish with the next bytes.
std::size_t copy_utf8(std::string_view bytes, char* out, std::size_t& cut);

// The same for bytes that end a text, where nothing can finish a sequence
// cut off at their end: its bytes are not UTF-8.
std::size_t copy_whole_utf8(std::string_view bytes, char* out);

// `bytes` decoded, as a text that ends with them.
std::string utf8_text(std::string_view bytes);
