/*
 * Checks that a PercentBar keeps the percent it is given, while its integer value holds the same
 * percent in hundredths, limited to 0 through 10000.
 */
#include "app/percent_bar.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct BarCase {
    const char* name;
    double percent;
    int shown;  // in hundredths of a percent
};

class PercentBarValues : public testing::TestWithParam<BarCase> {};

TEST_P(PercentBarValues, KeepsTheExactPercentAndShowsItClamped) {
    PercentBar bar;
    bar.set_percent(GetParam().percent);
    // NaN is unequal even to itself, so EXPECT_EQ on the kept percent could not pass; that case
    // checks only the shown value.
    if (!std::isnan(GetParam().percent)) {
        EXPECT_EQ(bar.percent(), GetParam().percent);
    }
    EXPECT_EQ(bar.value(), GetParam().shown);
}

const BarCase cases[] = {
    {"fraction_kept", 74.5, 7450},
    {"whole", 74.0, 7400},
    {"above_maximum_fills", 150.0, 10000},
    {"huge_fills", 1e300, 10000},
    {"negative_is_empty", -20.0, 0},
    {"zero", 0.0, 0},
    {"not_a_number_is_empty", std::numeric_limits<double>::quiet_NaN(), 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PercentBarValues, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PercentBar, StartsEmptyNotInQtsResetState) {
    PercentBar bar;
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.percent(), 0.0);
    EXPECT_FALSE(bar.isTextVisible());
}

}  // namespace
