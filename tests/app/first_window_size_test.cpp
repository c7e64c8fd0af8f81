/*
 * Checks how a wanted window size is fitted to the screen's available area, with width and height
 * treated separately: each is cut down to what is available but is not allowed below the minimum.
 */
#include "app/first_window_size.h"

#include <gtest/gtest.h>

#include <ostream>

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

// At {1280, 720} only the height is cut, giving {1200, 720}. At {600, 150} the minimum wins, so
// the window is larger than the area.
const SizeCase size_cases[] = {
    {"1080p less a panel", {1920, 1040}, {1200, 800}},
    {"exactly the wanted size", {1200, 800}, {1200, 800}},
    {"1080p at 150%", {1280, 720}, {1200, 720}},
    {"narrow and tall", {1024, 1400}, {1024, 800}},
    {"a half-height tile", {1920, 520}, {1200, 520}},
    {"smaller than the minimum", {600, 150}, {652, 168}},
    {"no available area", {0, 0}, {652, 168}},
};

// The screen descriptions hold spaces, so they are printed on failure and not used as test names.
INSTANTIATE_TEST_SUITE_P(Screens, FirstWindowSize, testing::ValuesIn(size_cases));

}  // namespace
