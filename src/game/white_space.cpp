/*
 * Trims and tests text by the game's own white space and rewrites patterns to match that same set,
 * so that all three agree on what a blank is.
 */
#include "game/white_space.h"

#include <algorithm>

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trim_white_space(std::string_view text) {
    while (!text.empty() && is_white_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_white_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), is_white_space);
}

std::string with_game_white_space(std::string_view pattern) {
    static constexpr std::string_view white_space_class = R"([\x09-\x0d\x1c-\x20])";
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A backslash that ends the pattern has nothing to escape and is copied as it stands.
        if (pattern[i] != '\\' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        // An escape is copied whole, so "\\s" stays a backslash and an "s".
        const char escaped = pattern[++i];
        if (escaped == 's') {
            out += white_space_class;
        } else {
            out += '\\';
            out += escaped;
        }
    }
    return out;
}
