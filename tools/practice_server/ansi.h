#pragma once

#include <string>
#include <string_view>

namespace practice {

// The few SGR colours the game paints its text with. Every painted run ends
// with a reset so that colour never leaks into the next run.
namespace ansi {

inline constexpr std::string_view reset = "\x1b[0m";
inline constexpr std::string_view red = "\x1b[31m";
inline constexpr std::string_view green = "\x1b[32m";
inline constexpr std::string_view yellow = "\x1b[33m";
inline constexpr std::string_view blue = "\x1b[34m";
inline constexpr std::string_view magenta = "\x1b[35m";
inline constexpr std::string_view cyan = "\x1b[36m";
inline constexpr std::string_view white = "\x1b[37m";
inline constexpr std::string_view bold_yellow = "\x1b[1;33m";
inline constexpr std::string_view bold_cyan = "\x1b[1;36m";

inline std::string paint(std::string_view colour, std::string_view text) {
    std::string out;
    out.reserve(colour.size() + text.size() + reset.size());
    out.append(colour).append(text).append(reset);
    return out;
}

}  // namespace ansi

}  // namespace practice
