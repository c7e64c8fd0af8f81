#pragma once

#include <string>
#include <string_view>

// The game's text is ASCII in both directions: bytes of 128 and above are
// dropped from what arrives and refused in what is sent.

bool is_ascii(std::string_view bytes);

// Appends the bytes to `text`, leaving out every byte of 128 or above.
void append_ascii(std::string& text, std::string_view bytes);
