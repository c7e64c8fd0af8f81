/*
 * Measures characters past the inline ASCII case and totals a text's UTF-16 units, which equal its
 * bytes when it is all ASCII.
 */
#include "app/console/characters.h"

#include "net/ascii_text.h"
#include "net/utf8_text.h"

std::size_t multi_byte_length(std::string_view text, std::size_t at) {
    // Never zero, so loops that step by this length get past an invalid byte.
    const std::size_t length = utf8_sequence(text.substr(at)).length;
    return length == 0 ? 1 : length;
}

std::uint64_t units_in(std::string_view text) {
    // Nearly everything appended is ASCII, which a vector check finds fast.
    if (is_ascii(text)) {
        return text.size();
    }
    std::uint64_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = character_length(text, at);
        units += units_of_length(length);
        at += length;
    }
    return units;
}
