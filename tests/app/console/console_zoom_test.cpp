/*
 * Checks how zoom steps and resets change the point size of a ConsoleStyles and when they call
 * back. Each table row gets its own styles, counter and zoom; the zoom works on those same styles,
 * so the size is read from them afterwards and the counter shows whether a restyle was asked for.
 */
#include "app/console/console_zoom.h"

#include <gtest/gtest.h>

namespace {

// Zooming stays within the styles' bounds, and the console restyles only
// when the size changed.
TEST(ConsoleZoom, StepsStayWithinTheBoundsAndRestyleOnlyOnAChange) {
    constexpr double smallest = ConsoleStyles::smallest_point_size;
    constexpr double largest = ConsoleStyles::largest_point_size;
    const struct {
        const char* name;
        double from;
        double points;  // 0 resets
        double size;
        bool restyled;
    } cases[] = {
        {"in", 10, 1, 11, true},
        {"out", 10, -1, 9, true},
        {"by notches", 10, 3, 13, true},
        {"in at the largest", largest, 1, largest, false},
        {"out at the smallest", smallest, -1, smallest, false},
        {"past the largest", largest - 1, 5, largest, true},
        {"reset", 20, 0, ConsoleStyles::default_point_size, true},
        {"reset at the default", ConsoleStyles::default_point_size, 0,
         ConsoleStyles::default_point_size, false},
    };
    for (const auto& c : cases) {
        ConsoleStyles styles(c.from);
        int restyles = 0;
        ConsoleZoom zoom(styles, [&] { ++restyles; });
        if (c.points == 0) {
            zoom.reset();
        } else {
            // From one below the largest, a step of 5 is cut to 1, yet it still counts as a
            // change.
            zoom.zoom_by(c.points);
        }
        EXPECT_EQ(styles.point_size(), c.size) << c.name;
        EXPECT_EQ(restyles, c.restyled ? 1 : 0) << c.name;
    }
}

}  // namespace
