// Text found stays readable: every colour the console draws text in, as the
// server's 16 colours and the console's own tags give it, keeps a contrast
// of at least 3:1 on each fill that marks a match.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/console/colour_tag.h"
#include "app/console/console_colours.h"
#include "app/console/sgr_colouring.h"
#include "app/contrast.h"

namespace {

struct TextColour {
    std::string name;
    ColourTag tag;
};

// Each of the 16 colours a server asks for, as SGR 30-37 and 90-97 and as
// the 256-colour indexes 0-15, by the tag the console shows it in; then the
// console's own tags.
std::vector<TextColour> text_colours() {
    std::vector<TextColour> colours;
    const auto shown_as = [&](const std::string& name, const std::string& sgr) {
        const std::string text = "\x1b[" + sgr + "mx";
        const ShownText shown = split_sgr(text);
        EXPECT_EQ(shown.runs.size(), 1u) << name;
        if (!shown.runs.empty()) {
            EXPECT_NE(shown.runs[0].tag, ColourTag::rgb) << name;
            colours.push_back({name, shown.runs[0].tag});
        }
    };
    for (int i = 0; i < 8; ++i) {
        shown_as("sgr_" + std::to_string(30 + i), std::to_string(30 + i));
        shown_as("sgr_" + std::to_string(90 + i), std::to_string(90 + i));
    }
    for (int i = 0; i < 16; ++i) {
        shown_as("index_" + std::to_string(i), "38;5;" + std::to_string(i));
    }
    for (std::size_t i = 0; i < colour_tag_count; ++i) {
        const auto tag = static_cast<ColourTag>(i);
        if (tag != ColourTag::rgb) {
            colours.push_back({"tag_" + std::string(colour_tag_name(tag)), tag});
        }
    }
    return colours;
}

Srgb srgb_of(Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

TEST(MatchColours, EveryTextColourReadsOnEveryMatch) {
    const struct {
        const char* name;
        Rgb fill;
    } fills[] = {{"match", match_fill}, {"current_match", current_match_fill}};
    for (const auto& fill : fills) {
        for (const TextColour& text : text_colours()) {
            const Rgb colour = tag_colour(text.tag);
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
            EXPECT_GE(contrast_ratio(srgb_of(colour), srgb_of(fill.fill)), 3.0)
                << text.name << " (" << hex << ") on the " << fill.name;
        }
    }
}

// The marks show on the console's black, and apart from each other.
TEST(MatchColours, TheFillsDifferFromTheBackgroundAndEachOther) {
    const Srgb black{};
    EXPECT_NE(srgb_of(match_fill), black);
    EXPECT_NE(srgb_of(current_match_fill), black);
    EXPECT_NE(match_fill, current_match_fill);
}

}  // namespace
