#pragma once

#include <string_view>
#include <vector>

#include "app/console/colour_tag.h"

// One piece of server text and the colour it is shown in.
struct ColourRun {
    ColourTag tag;
    std::string_view text;  // points into the text given to split_sgr
    Rgb rgb{};              // the colour, for the tag rgb

    bool operator==(const ColourRun&) const = default;
};

// Server text as the console shows it.
struct ShownText {
    std::vector<ColourRun> runs;
    // It held a BEL, which shows nothing and asks for the bell instead.
    bool bell = false;
};

// Cuts server text at its escape sequences and returns the non-empty plain
// pieces with the colour in force for each. Every call starts in white.
//
// SGR sequences (ESC '[', digits, ';' and ':', 'm') set the colour: 30-37 and
// 90-97 the eight tags, 0 (or no parameter) white, 38 a 256-colour index or
// 24-bit colour, whose sub-parameters are one unit with it, as are 48's;
// every other parameter changes nothing. Other escape sequences (CSI, OSC
// and the like ended by BEL or ESC '\', two-byte ones) and BELs are left out.
// The packet markers, a sequence cut off by the end of the text and a lone
// ESC stay as characters, as do CRs and other controls.
ShownText split_sgr(std::string_view text);
