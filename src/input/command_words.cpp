#include "input/command_words.h"

#include <algorithm>
#include <array>

namespace {

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// ASCII lower-casing is enough: no character outside ASCII lower-cases to
// the letters of these words.
bool is_client_command_word(std::string_view typed) {
    constexpr std::array<std::string_view, 3> words = {"mip", "mip_enable", "enable mip"};
    return std::any_of(words.begin(), words.end(), [typed](std::string_view word) {
        return typed.size() == word.size() &&
               std::equal(typed.begin(), typed.end(), word.begin(),
                          [](char a, char b) { return ascii_lower(a) == b; });
    });
}
