#include "net/ascii_text.h"

#include <cstring>

namespace {

bool high_bit_in(const char* bytes, std::size_t count) {
    unsigned char seen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seen |= static_cast<unsigned char>(bytes[i]);
    }
    return (seen & 0x80U) != 0;
}

}  // namespace

bool is_ascii(std::string_view bytes) {
    // In blocks of a fixed size, which the compiler turns into vector
    // instructions: almost everything the game sends is ASCII, and this
    // check runs over every received byte.
    constexpr std::size_t block = 64;
    std::size_t at = 0;
    for (; bytes.size() - at >= block; at += block) {
        if (high_bit_in(bytes.data() + at, block)) {
            return false;
        }
    }
    return !high_bit_in(bytes.data() + at, bytes.size() - at);
}

std::size_t copy_ascii(std::string_view bytes, char* out) {
    if (is_ascii(bytes)) {
        std::memcpy(out, bytes.data(), bytes.size());
        return bytes.size();
    }
    char* next = out;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            *next++ = c;
        }
    }
    return static_cast<std::size_t>(next - out);
}

std::string ascii_text(std::string_view bytes) {
    if (is_ascii(bytes)) {
        return std::string(bytes);
    }
    std::string text(bytes.size(), '\0');
    text.resize(copy_ascii(bytes, text.data()));
    return text;
}
