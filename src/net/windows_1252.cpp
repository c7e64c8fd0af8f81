#include "net/windows_1252.h"

#include <array>
#include <string_view>

namespace {

// 128 to 159, where Windows-1252 differs from Latin-1 (whose C1 controls
// would draw nothing); the five unassigned bytes stay empty.
constexpr std::array<std::string_view, 32> windows_range = {
    "\xe2\x82\xac",  // U+20AC
    "",
    "\xe2\x80\x9a",  // U+201A
    "\xc6\x92",      // U+0192
    "\xe2\x80\x9e",  // U+201E
    "\xe2\x80\xa6",  // U+2026
    "\xe2\x80\xa0",  // U+2020
    "\xe2\x80\xa1",  // U+2021
    "\xcb\x86",      // U+02C6
    "\xe2\x80\xb0",  // U+2030
    "\xc5\xa0",      // U+0160
    "\xe2\x80\xb9",  // U+2039
    "\xc5\x92",      // U+0152
    "",
    "\xc5\xbd",  // U+017D
    "",
    "",
    "\xe2\x80\x98",  // U+2018
    "\xe2\x80\x99",  // U+2019
    "\xe2\x80\x9c",  // U+201C
    "\xe2\x80\x9d",  // U+201D
    "\xe2\x80\xa2",  // U+2022
    "\xe2\x80\x93",  // U+2013
    "\xe2\x80\x94",  // U+2014
    "\xcb\x9c",      // U+02DC
    "\xe2\x84\xa2",  // U+2122
    "\xc5\xa1",      // U+0161
    "\xe2\x80\xba",  // U+203A
    "\xc5\x93",      // U+0153
    "",
    "\xc5\xbe",  // U+017E
    "\xc5\xb8",  // U+0178
};

}  // namespace

std::size_t copy_windows_1252(unsigned char byte, char* out) {
    if (byte >= 0xa0) {
        // Latin-1, U+00A0 to U+00FF.
        out[0] = static_cast<char>(0xc0U | (byte >> 6U));
        out[1] = static_cast<char>(0x80U | (byte & 0x3fU));
        return 2;
    }
    const std::string_view character = windows_range.at(byte - 0x80U);
    character.copy(out, character.size());
    return character.size();
}
