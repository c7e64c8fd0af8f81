#pragma once

#include <string>
#include <string_view>

// The game's white space: tab, LF, vertical tab, form feed, CR, the four
// separator controls 0x1C to 0x1F, and space. It is wider than isspace() and
// than RE2's \s, which both leave out the separator controls.
constexpr bool is_white_space(char c) {
    return (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= ' ');
}

std::string_view trim_white_space(std::string_view text);

// Empty, or nothing but white space.
bool is_blank(std::string_view text);

// Rewrites every \s of a pattern as a class of exactly the game's white space,
// so patterns can be written in their usual notation.
std::string with_game_white_space(std::string_view pattern);
