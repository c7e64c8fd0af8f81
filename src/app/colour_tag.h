#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The console's named styles. "black" exists because the server asks for it,
// but it has no colour of its own: it shows in the console's default white.
// One byte each: the console keeps one per colour run of hours of output.
enum class ColourTag : std::uint8_t {
    red,
    green,
    blue,
    yellow,
    cyan,
    magenta,
    white,
    black,
    debug
};

inline constexpr std::size_t colour_tag_count = 9;

constexpr std::string_view colour_tag_name(ColourTag tag) {
    switch (tag) {
        case ColourTag::red:
            return "red";
        case ColourTag::green:
            return "green";
        case ColourTag::blue:
            return "blue";
        case ColourTag::yellow:
            return "yellow";
        case ColourTag::cyan:
            return "cyan";
        case ColourTag::magenta:
            return "magenta";
        case ColourTag::white:
            return "white";
        case ColourTag::black:
            return "black";
        case ColourTag::debug:
            return "debug";
    }
    return "white";
}
