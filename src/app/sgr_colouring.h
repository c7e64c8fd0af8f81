#pragma once

#include <string_view>
#include <vector>

#include "app/colour_tag.h"

// One piece of server text and the colour it is shown in.
struct ColourRun {
    ColourTag tag;
    std::string_view text;  // points into the text given to split_sgr

    bool operator==(const ColourRun&) const = default;
};

// Cuts server text at its ANSI SGR sequences (ESC '[' digits-and-semicolons 'm')
// and returns the non-empty plain pieces with the colour in force for each.
// Every call starts in white; parameters outside the colour table change
// nothing, and any other escape sequence stays in the text as characters.
std::vector<ColourRun> split_sgr(std::string_view text);
