#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace practice {

// Small text helpers for reading what players type.

std::string_view trim(std::string_view text);
std::string lower(std::string_view text);

// "hunt  Vex " gives {"hunt", "Vex"}: the first word and the trimmed rest.
std::pair<std::string_view, std::string_view> split_first_word(std::string_view text);

}  // namespace practice
