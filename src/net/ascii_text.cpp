#include "net/ascii_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t high_bits = 0x8080808080808080U;

}  // namespace

bool is_ascii(std::string_view bytes) {
    // Eight bytes at a time: almost everything the game sends is ASCII, and
    // this check runs over every received byte.
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & high_bits) != 0) {
            return false;
        }
    }
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void append_ascii(std::string& text, std::string_view bytes) {
    if (is_ascii(bytes)) {
        text.append(bytes);
        return;
    }
    text.reserve(text.size() + bytes.size());
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            text.push_back(c);
        }
    }
}
