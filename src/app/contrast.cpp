#include "app/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int full = 255;

// A channel's light, linear in the light the screen gives off.
double linear(std::uint8_t channel) {
    const double value = channel / static_cast<double>(full);
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// `step` 256ths of the way from `from` to `to`.
std::uint8_t mixed(std::uint8_t from, std::uint8_t to, int step) {
    return static_cast<std::uint8_t>(from + ((to - from) * step + (to > from ? 127 : -127)) / full);
}

}  // namespace

double relative_luminance(Srgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double contrast_ratio(Srgb one, Srgb other) {
    const double a = relative_luminance(one);
    const double b = relative_luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Srgb readable_shade(Srgb colour, Srgb background, double least) {
    constexpr Srgb white{full, full, full};
    constexpr Srgb black{};
    const Srgb toward =
        contrast_ratio(white, background) >= contrast_ratio(black, background) ? white : black;
    // Each step moves every channel further toward the same end: the first
    // step that reaches the contrast is the least mix that does.
    Srgb shade = colour;
    for (int step = 0; step <= full; ++step) {
        shade = {mixed(colour.red, toward.red, step), mixed(colour.green, toward.green, step),
                 mixed(colour.blue, toward.blue, step)};
        if (contrast_ratio(shade, background) >= least) {
            break;
        }
    }
    return shade;
}
