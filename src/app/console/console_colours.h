#pragma once

#include "app/console/colour_tag.h"

// The colour each tag draws text in; text tagged rgb has its own.
constexpr Rgb tag_colour(ColourTag tag) {
    switch (tag) {
        case ColourTag::red:
            return {0xff, 0x44, 0x44};
        case ColourTag::green:
            return {0x44, 0xff, 0x44};
        case ColourTag::blue:
            return {0x44, 0x44, 0xff};
        case ColourTag::yellow:
            return {0xff, 0xff, 0x44};
        case ColourTag::cyan:
            return {0x44, 0xff, 0xff};
        case ColourTag::magenta:
            return {0xff, 0x44, 0xff};
        case ColourTag::debug:
            return {0x66, 0x66, 0x66};
        case ColourTag::white:
        case ColourTag::black:
        case ColourTag::rgb:
            break;
    }
    return {0xff, 0xff, 0xff};
}

// Finding fills its matches beneath their text, which keeps its colours, so
// every tag's colour keeps a contrast of at least 3:1 on the fills. The
// console's blue and grey (#4444ff, "debug" #666666) allow only fills about
// as dark as #191919, so the marks show on the black console by their hue:
// maroon for a match, violet for the current one.
inline constexpr Rgb match_fill{0x34, 0x00, 0x00};
inline constexpr Rgb current_match_fill{0x22, 0x00, 0x44};
