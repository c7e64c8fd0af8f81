/*
 * Checks the functions that turn numbers, names and switches into panel texts and bar percentages,
 * and the one that picks the delay before the next clock tick. Tables of named cases feed the
 * parameterised tests, while short plain tests cover the simpler texts. One simulation feeds each
 * delay back into the elapsed time, so that rounding and lateness are checked over thousands of
 * steps and not only at single values.
 */
#include "game/panel_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/game_printers.h"

namespace {

// Holds two expected readings because the paths part when the maximum is 0 or less: for 5 of 0 the
// packet path counts the maximum as 1 and gives 500 percent and "5/1", while the prompt path keeps
// "5/0" and an empty bar.
struct BarCase {
    const char* name;
    std::int64_t value;
    std::int64_t maximum;
    BarReading after_packet;
    BarReading after_prompt;
};

class BarReadings : public testing::TestWithParam<BarCase> {};

TEST_P(BarReadings, PacketAndPromptPaths) {
    const BarCase& c = GetParam();
    EXPECT_EQ(packet_bar_reading(c.value, c.maximum), c.after_packet);
    EXPECT_EQ(prompt_bar_reading(c.value, c.maximum), c.after_prompt);
}

// Percentages are not clamped at either end: 150 of 100 is 150.0 and -5 of 10 is -50.0. The
// extremes would overflow if the value were multiplied by 100 as a 64-bit integer.
const BarCase bar_cases[] = {
    {"fraction_of_maximum", 37, 50, {74.0, "37/50"}, {74.0, "37/50"}},
    {"keeps_fraction", 1, 8, {12.5, "1/8"}, {12.5, "1/8"}},
    {"above_maximum", 150, 100, {150.0, "150/100"}, {150.0, "150/100"}},
    {"zero_maximum", 5, 0, {500.0, "5/1"}, {0.0, "5/0"}},
    {"negative_maximum", 5, -4, {500.0, "5/1"}, {0.0, "5/-4"}},
    {"negative_value", -5, 10, {-50.0, "-5/10"}, {-50.0, "-5/10"}},
    {"extremes",
     std::numeric_limits<std::int64_t>::min(),
     std::numeric_limits<std::int64_t>::max(),
     {-100.0, "-9223372036854775808/9223372036854775807"},
     {-100.0, "-9223372036854775808/9223372036854775807"}},
};

// GoogleTest builds the test names from the name field, so names must be unique within a table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BarReadings, testing::ValuesIn(bar_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemText, AmountShownOnlyWhenAboveZero) {
    EXPECT_EQ(item_text("Heals", 3, 50), "Heals: 3 [50]");
    EXPECT_EQ(item_text("Heals", 2, 0), "Heals: 2");
    EXPECT_EQ(item_text("Poison Globs", 0, -1), "Poison Globs: 0");
    EXPECT_EQ(item_text("Wands", -2, 1), "Wands: -2 [1]");
}

struct DurationCase {
    const char* name;
    double elapsed;
    const char* text;
};

class WarDuration : public testing::TestWithParam<DurationCase> {};

TEST_P(WarDuration, MinutesAndTwoDigitSeconds) {
    EXPECT_EQ(war_duration_text(GetParam().elapsed), GetParam().text);
}

// Seconds are cut, not rounded, then split by 60: 125.7 becomes 125, which is 2:05. Minutes never
// roll over into hours. Negative and NaN input gives 0:00, and 1e300 is held at 10^15 seconds,
// which is 16666666666666:40.
const DurationCase durations[] = {
    {"start", 0.0, "Duration: 0:00"},
    {"fraction_dropped", 7.9, "Duration: 0:07"},
    {"just_under_a_minute", 59.999, "Duration: 0:59"},
    {"minutes_and_seconds", 125.7, "Duration: 2:05"},
    {"hour_not_wrapped", 3600.0, "Duration: 60:00"},
    {"long_war", 100 * 3600.0 + 61, "Duration: 6001:01"},
    {"clock_set_back", -5.5, "Duration: 0:00"},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), "Duration: 0:00"},
    {"beyond_any_war", 1e300, "Duration: 16666666666666:40"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WarDuration, testing::ValuesIn(durations),
                         [](const auto& info) { return std::string(info.param.name); });

struct TickCase {
    const char* name;
    double elapsed;
    int delay_ms;
};

class WarTickDelay : public testing::TestWithParam<TickCase> {};

TEST_P(WarTickDelay, ReachesTheNextWholeSecond) {
    EXPECT_EQ(war_tick_delay(GetParam().elapsed).count(), GetParam().delay_ms);
}

const TickCase tick_delays[] = {
    {"on_the_second", 7.0, 1000},
    {"a_quarter_in", 90.25, 750},
    {"just_before_the_next", 59.9995, 1},
    {"clock_set_back", -5.5, 500},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), 1000},
    {"beyond_a_double_seconds", 1e300, 1000},
};

INSTANTIATE_TEST_SUITE_P(Cases, WarTickDelay, testing::ValuesIn(tick_delays),
                         [](const auto& info) { return std::string(info.param.name); });

// Ticks that each come a little late, for a long war: the clock shows every
// second in turn, never skipping one, and never lags by more than a tick's
// lateness. A fixed 1000 ms period would add the lateness up and skip.
TEST(WarTickDelay, KeepsThePhaseOverALongWarOfLateTicks) {
    for (const double lateness : {0.0, 0.003, 0.040}) {
        double elapsed = 0.0;
        std::int64_t shown = 0;
        for (int tick = 0; tick < 5000; ++tick) {
            elapsed += static_cast<double>(war_tick_delay(elapsed).count()) / 1000.0 + lateness;
            const auto second = static_cast<std::int64_t>(std::floor(elapsed));
            // Fails on a repeated second as well as on a skipped one. With a lateness of 0.040 the
            // clock goes 1.040, 2.040, 3.040, because each delay shrinks to about 960 ms.
            ASSERT_EQ(second, shown + 1) << "lateness " << lateness << ", tick " << tick;
            // The extra 0.002 leaves room for the delay being whole milliseconds and for
            // floating-point error; with a lateness of 0 the strict comparison could not hold
            // without it.
            ASSERT_LT(elapsed - static_cast<double>(second), lateness + 0.002);
            shown = second;
        }
    }
}

TEST(NamesText, JoinedOrNobody) {
    EXPECT_EQ(names_text("Hunting: ", {"Bob", "Eve"}), "Hunting: Bob, Eve");
    EXPECT_EQ(names_text("Hunted by: ", {}), "Hunted by: Nobody");
    EXPECT_EQ(names_text("Hunting: ", {""}), "Hunting: ") << "one empty name is not Nobody";
}

TEST(SettingText, OnOrOff) {
    EXPECT_EQ(setting_text("Combat Brief: ", true), "Combat Brief: ON");
    EXPECT_EQ(setting_text("Brief: ", false), "Brief: OFF");
}

}  // namespace
