#pragma once

#include <string_view>

// The console's named styles. "black" exists because the server asks for it,
// but it has no colour of its own: it shows in the console's default white.
enum class ColourTag { red, green, blue, yellow, cyan, magenta, white, black, debug };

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
