#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Received text is UTF-8: valid sequences are kept and every other byte of
// 128 and above is dropped (overlong forms, surrogates, code points past
// U+10FFFF, stray continuation bytes, sequences cut short).

// What starts a text: a valid sequence of `length` bytes (an ASCII byte is
// one), no valid sequence (length 0), or the start of one that the text ends
// too soon to tell (`cut`, length 0).
struct Utf8Sequence {
    std::size_t length = 0;
    bool cut = false;
};
Utf8Sequence utf8_sequence(std::string_view bytes);

// Copies the valid UTF-8 of `bytes` to `out`, which has room for all of
// them, and returns how many bytes it wrote. A sequence cut off by the end
// of `bytes` is neither copied nor dropped: `cut` says how many bytes of it
// end `bytes`, for the caller to finish with the next bytes.
std::size_t copy_utf8(std::string_view bytes, char* out, std::size_t& cut);

// The valid UTF-8 of `bytes`; a sequence cut off at their end is dropped.
std::string utf8_text(std::string_view bytes);
