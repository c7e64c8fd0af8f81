#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Commands are ASCII: bytes of 128 and above are refused in what is sent.
// What arrives is shown as UTF-8, but packets and the recognisers read its
// ASCII alone.

bool is_ascii(std::string_view bytes);

// The bytes without those of 128 and above.
std::string ascii_text(std::string_view bytes);

// Copies the bytes to `out`, leaving out those of 128 and above; returns how
// many were copied. `out` has room for all of them.
std::size_t copy_ascii(std::string_view bytes, char* out);
