#pragma once

#include <cstdint>

// A colour of the sRGB screen, 8 bits a channel.
struct Srgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Srgb&) const = default;
};

// How light a colour looks, from 0 (black) to 1 (white), as WCAG 2 measures
// it for contrast.
double relative_luminance(Srgb colour);

// WCAG 2's contrast ratio between two colours, from 1 (the same) to 21 (black
// and white), whichever is the lighter. Text needs 4.5 to be read with ease,
// large text and marks 3.
double contrast_ratio(Srgb one, Srgb other);

// `colour` where it has at least the contrast `least` against `background`;
// otherwise the colour mixed, as little as gives it that contrast, with
// white on a dark background or black on a light one. Any background has a
// contrast of 4.58 or more with white or with black, so up to that much
// can always be had.
Srgb readable_shade(Srgb colour, Srgb background, double least);
