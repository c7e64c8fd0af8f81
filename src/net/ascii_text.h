#pragma once

#include <cstddef>
#include <string_view>

// The game's text is ASCII in both directions: bytes of 128 and above are
// dropped from what arrives and refused in what is sent.

bool is_ascii(std::string_view bytes);

// Copies the bytes to `out`, leaving out those of 128 and above; returns how
// many were copied. `out` has room for all of them.
std::size_t copy_ascii(std::string_view bytes, char* out);
