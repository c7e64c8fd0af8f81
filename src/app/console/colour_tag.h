#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The console's named styles. "black" exists because the server asks for it,
// but it has no colour of its own: it shows in the console's default white.
// "rgb" is text in the console font drawn in a colour the server chose (a
// 256-colour index or 24-bit colour), carried beside the tag as an Rgb.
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
    debug,
    rgb
};

inline constexpr std::size_t colour_tag_count = 10;

// The colour of text tagged "rgb"; three bytes, so a held run with its start
// and tag still takes eight.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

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
        case ColourTag::rgb:
            return "rgb";
    }
    return "white";
}
