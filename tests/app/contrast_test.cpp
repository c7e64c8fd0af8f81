/*
 * Holds contrast_ratio to known figures, and readable_shade to the properties its result must have
 * rather than to fixed colours. The parameterised test asks for a shade at 4.5:1 for each row of
 * shade_cases and measures it with contrast_ratio, so when the first test fails, the second one's
 * results mean little.
 */
#include "app/contrast.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

static void PrintTo(const Srgb& colour, std::ostream* os) {
    // Exactly fits #rrggbb: the sign, six digits and the closing null.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    *os << hex;
}

namespace {

constexpr Srgb black{0, 0, 0};
constexpr Srgb white{255, 255, 255};

// Figures of WCAG 2's own examples and of the colours this program shows.
TEST(Contrast, AsWcagMeasuresIt) {
    const struct {
        const char* name;
        Srgb one;
        Srgb other;
        double ratio;
    } cases[] = {
        {"black_on_white_is_the_most", black, white, 21.0},
        {"a_colour_on_itself_is_the_least", {0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}, 1.0},
        {"either_way_round", white, black, 21.0},
        {"grey_767676_is_the_lightest_to_read_on_white", {0x76, 0x76, 0x76}, white, 4.54},
        {"dark_themes_connected_as_it_was", {0x00, 0x80, 0x00}, {0x32, 0x32, 0x32}, 2.50},
        {"the_consoles_blue_on_black", {0x44, 0x44, 0xff}, black, 3.52},
    };
    for (const auto& c : cases) {
        // The figures have two decimals, so half of the last place is allowed: 4.54 takes 4.535 to
        // 4.545.
        EXPECT_NEAR(contrast_ratio(c.one, c.other), c.ratio, 0.005) << c.name;
    }
}

struct ShadeCase {
    const char* name;
    Srgb colour;
    Srgb background;
};

class ReadableShade : public testing::TestWithParam<ShadeCase> {};

// The shade reaches the contrast, keeps the colour's hue (its strongest
// channel stays strongest) and goes no further than it must: one step less
// of the mix would not do.
TEST_P(ReadableShade, ReachesTheContrastWithTheLeastChange) {
    const ShadeCase& c = GetParam();
    const Srgb shade = readable_shade(c.colour, c.background, 4.5);
    EXPECT_GE(contrast_ratio(shade, c.background), 4.5) << testing::PrintToString(shade);
    // A colour that already reaches 4.5 must come back untouched, as black on white does at 21.
    if (contrast_ratio(c.colour, c.background) >= 4.5) {
        EXPECT_EQ(shade, c.colour);
        return;
    }
    EXPECT_NE(shade, c.colour);
    // Ties go to the earlier channel, so a grey counts as red.
    const auto strongest = [](Srgb s) {
        return s.red >= s.green && s.red >= s.blue ? 0 : s.green >= s.blue ? 1 : 2;
    };
    EXPECT_EQ(strongest(shade), strongest(c.colour)) << testing::PrintToString(shade);
    const bool lighter = relative_luminance(shade) > relative_luminance(c.colour);
    // A channel the mix left alone is not stepped: a lightened red keeps its 0xff, and a channel
    // still at 0 would wrap round to 255.
    const auto back_a_step = [lighter](std::uint8_t from, std::uint8_t was) {
        return static_cast<std::uint8_t>(from == was ? from : lighter ? from - 1 : from + 1);
    };
    const Srgb less{back_a_step(shade.red, c.colour.red), back_a_step(shade.green, c.colour.green),
                    back_a_step(shade.blue, c.colour.blue)};
    EXPECT_LT(contrast_ratio(less, c.background), 4.5) << testing::PrintToString(less);
}

// On grey 0x76 white reaches about 4.54 and black about 4.62, so either way there is hardly any
// room. On 0x40 even black gets only about 2:1, so the last row's colour has to pass the
// background and end up lighter.
const ShadeCase shade_cases[] = {
    {"red_on_a_light_theme", {0xff, 0x00, 0x00}, {0xef, 0xef, 0xef}},
    {"green_on_a_light_theme", {0x00, 0x80, 0x00}, {0xef, 0xef, 0xef}},
    {"red_on_a_dark_theme", {0xff, 0x00, 0x00}, {0x32, 0x32, 0x32}},
    {"green_on_a_dark_theme", {0x00, 0x80, 0x00}, {0x32, 0x32, 0x32}},
    {"green_on_black", {0x00, 0x80, 0x00}, black},
    {"red_on_white", {0xff, 0x00, 0x00}, white},
    {"red_on_the_hardest_grey", {0xff, 0x00, 0x00}, {0x76, 0x76, 0x76}},
    {"already_readable_stays", {0x00, 0x00, 0x00}, white},
    {"darker_than_a_dark_background", {0x10, 0x00, 0x00}, {0x40, 0x40, 0x40}},
};

INSTANTIATE_TEST_SUITE_P(Colours, ReadableShade, testing::ValuesIn(shade_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
