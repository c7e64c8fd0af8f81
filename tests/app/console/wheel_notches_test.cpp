/*
 * Feeds runs of wheel deltas to a counter and checks the whole notches each add returns, with 120
 * units to a notch and the remainder carried into the next call.
 */
#include "app/console/wheel_notches.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// For {60, -60, -60, -60} the remainder goes 60, 0, -60 and then reaches -120, which gives the
// single -1.
TEST(WheelNotches, FractionsAddUpToWholeNotchesEitherWay) {
    const struct {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> notches;
    } cases[] = {
        {"a notch up", {120}, {1}},
        {"a notch down", {-120}, {-1}},
        {"two at once", {240}, {2}},
        {"halves", {60, 60, 60, 60}, {0, 1, 0, 1}},
        {"a notch and a half, then half", {180, 60}, {1, 1}},
        {"turning back takes the fraction off", {60, -60, -60, -60}, {0, 0, 0, -1}},
        {"small steps down", {-40, -40, -40}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        // A new counter for each case, so no remainder carries over from the one before.
        WheelNotches wheel;
        std::vector<int> notches;
        for (const int delta : c.deltas) {
            notches.push_back(wheel.add(delta));
        }
        EXPECT_EQ(notches, c.notches) << c.name;
    }
}

}  // namespace
