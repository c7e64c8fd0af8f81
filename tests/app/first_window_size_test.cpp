/*
 * Tables of screens and the window sizes and places expected on them. The first suite sizes a
 * window that has no frame yet; the second takes a frame already on the desktop and fits it,
 * borders included, into the available area. Both use the same minimum, which measures the window
 * without its frame.
 */
#include "app/first_window_size.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Found by GoogleTest beside WindowExtent, in the global namespace.
static void PrintTo(const WindowExtent& extent, std::ostream* os) {
    *os << extent.width << "x" << extent.height;
}

namespace {

struct SizeCase {
    const char* screen;
    WindowExtent available;
    WindowExtent expected;
};

constexpr WindowExtent wanted{1200, 800};
constexpr WindowExtent minimum{652, 168};

class FirstWindowSize : public testing::TestWithParam<SizeCase> {};

TEST_P(FirstWindowSize, FitsTheAvailableArea) {
    EXPECT_EQ(first_window_size(wanted, minimum, GetParam().available), GetParam().expected)
        << GetParam().screen;
}

// Width and height are settled separately: the wanted length, cut to the available one, but not
// below the minimum. At 1280x720 the width stays 1200 and the height drops to 720; at 600x150 the
// minimum wins and the window overhangs.
const SizeCase size_cases[] = {
    {"1080p less a panel", {1920, 1040}, {1200, 800}},
    {"exactly the wanted size", {1200, 800}, {1200, 800}},
    {"1080p at 150%", {1280, 720}, {1200, 720}},
    {"narrow and tall", {1024, 1400}, {1024, 800}},
    {"a half-height tile", {1920, 520}, {1200, 520}},
    {"smaller than the minimum", {600, 150}, {652, 168}},
    {"no available area", {0, 0}, {652, 168}},
};

// The screen texts hold spaces and signs that test names cannot, so these cases go by number and
// the text is printed on failure.
INSTANTIATE_TEST_SUITE_P(Screens, FirstWindowSize, testing::ValuesIn(size_cases));

}  // namespace

// Size first, then position, as in 1202x768+164+0.
static void PrintTo(const DesktopArea& area, std::ostream* os) {
    *os << area.extent.width << "x" << area.extent.height << "+" << area.x << "+" << area.y;
}

namespace {

// Both frame and expected are outer rectangles with the margins counted in; only the minimum
// leaves them out.
struct FramedCase {
    const char* name;
    DesktopArea frame;
    FrameMargins margins;
    DesktopArea available;
    DesktopArea expected;
};

// A title bar of 20 pixels, a border of 1 and a handle of 5 at the bottom:
// openbox's frame in its default theme.
constexpr FrameMargins openbox{1, 20, 1, 5};

class FramedWindowPlace : public testing::TestWithParam<FramedCase> {};

TEST_P(FramedWindowPlace, PutsTheWholeFrameInTheAvailableArea) {
    const FramedCase& c = GetParam();
    EXPECT_EQ(framed_window_place(c.frame, c.margins, minimum, c.available), c.expected);
}

// A frame is shortened first and then moved just far enough: at x 300 a width of 1202 would end at
// 1502, so on a 1366 screen it goes to 1366 - 1202 = 164. The smallest frame is 652 + 1 + 1 = 654
// by 168 + 20 + 5 = 193.
const FramedCase framed_cases[] = {
    {"laptop_the_frame_pushes_the_bottom_off",
     {0, 0, {1202, 793}},
     openbox,
     {0, 0, {1366, 768}},
     {0, 0, {1202, 768}}},
    {"small_laptop_too_narrow_and_too_short",
     {0, 0, {1202, 745}},
     openbox,
     {0, 0, {1280, 720}},
     {0, 0, {1202, 720}}},
    {"a_fitting_frame_stays_where_it_is",
     {100, 50, {1202, 825}},
     openbox,
     {0, 0, {1920, 1040}},
     {100, 50, {1202, 825}}},
    {"placed_off_the_right_and_bottom_edges",
     {300, 100, {1202, 793}},
     openbox,
     {0, 0, {1366, 768}},
     {164, 0, {1202, 768}}},
    {"a_panel_above_the_available_area",
     {0, 0, {1202, 793}},
     openbox,
     {0, 30, {1366, 738}},
     {0, 30, {1202, 738}}},
    {"a_second_screen_to_the_right",
     {1366, 0, {1202, 1105}},
     openbox,
     {1366, 0, {1920, 1080}},
     {1366, 0, {1202, 1080}}},
    {"screen_below_the_minimum_keeps_it_at_the_corner",
     {20, 20, {1202, 825}},
     openbox,
     {0, 0, {600, 150}},
     {0, 0, {654, 193}}},
    {"no_frame_at_all", {0, 0, {1200, 800}}, {}, {0, 0, {1280, 720}}, {0, 0, {1200, 720}}},
};

INSTANTIATE_TEST_SUITE_P(Frames, FramedWindowPlace, testing::ValuesIn(framed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
