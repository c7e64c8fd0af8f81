// A war's report: its words, and what the tally makes of the wars the panel
// follows, from their start to their end by a line or a packet.
#include "game/war_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* name;
    // Filled in the order length in seconds, kills, deaths, credits. Empty braces mean a value was
    // never learned and is left out of the text, while a 0 is known and is printed.
    WarReport report;
    const char* expected;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// TextCase; a failure then shows the case's name.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// Part seconds are dropped, not rounded: 754.9 gives 12 minutes and 34 seconds. Minutes are not
// carried into hours, so 3725 seconds read 62:05. Both 1 and -1 take the singular, and only
// credits above zero get a plus sign. The lowest 64-bit value is there because its magnitude is
// one more than the type can hold as a positive number, so it cannot simply be negated for
// printing.
const TextCase text_cases[] = {
    {"everything_known",
     {754.9, 3, 1, 1200},
     "War over after 12:34: 3 kills, 1 death, +1,200 credits"},
    {"nothing_known", {}, "War over"},
    {"only_its_length", {65.0, {}, {}, {}}, "War over after 1:05"},
    {"no_length_but_values", {{}, 1, 0, -300}, "War over: 1 kill, 0 deaths, -300 credits"},
    {"a_value_left_out_in_the_middle", {5.0, 2, {}, 0}, "War over after 0:05: 2 kills, 0 credits"},
    {"hours_stay_minutes", {3725.0, {}, 2, 1}, "War over after 62:05: 2 deaths, +1 credit"},
    {"large_numbers_grouped",
     {{}, 1234567, -1, std::numeric_limits<std::int64_t>::min()},
     "War over: 1,234,567 kills, -1 death, -9,223,372,036,854,775,808 credits"},
};

class ReportText : public testing::TestWithParam<TextCase> {};

TEST_P(ReportText, SaysWhatIsKnown) {
    EXPECT_EQ(war_report_text(GetParam().report), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(WarReport, ReportText, testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One thing the panel learns or shows, at a time.
struct Step {
    // The helpers below fill a Step by position, so a change in the order of its members must be
    // made in them too.
    enum Kind { kills, deaths, credits, start_line, status } kind;
    double at = 0;                 // the time, for a start line or a status
    std::int64_t value = 0;        // for kills, deaths and credits
    const char* status_text = "";  // for a status
};

Step kills(std::int64_t value) {
    return {Step::kills, 0, value};
}
Step deaths(std::int64_t value) {
    return {Step::deaths, 0, value};
}
Step credits(std::int64_t value) {
    return {Step::credits, 0, value};
}
Step start_line(double at) {
    return {Step::start_line, at};
}
Step status(const char* text, double at) {
    // The 0 only fills the place of the value, which a status does not use, to reach the text
    // after it.
    return {Step::status, at, 0, text};
}

struct TallyCase {
    const char* name;
    std::vector<Step> steps;
    // Each report made, in order.
    std::vector<WarReport> expected;
};

void PrintTo(const TallyCase& c, std::ostream* os) {
    *os << c.name;
}

// Going from -most to most is a change of twice the maximum, which overflows; from -most to 0 it
// is exactly most, which still fits.
constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();

// Counts are differences from the last value known before the war: kills 10, then 12 and 13,
// report 3. With none known, the first value learned during the war is the base, so a lone
// kills(4) reports 0. In the last case the second war starts from the 3 learned in peace, and 7
// gives 4. Only the exact text "Active" keeps a war going; with a trailing space it ends it. A
// start line at 90 after one at 0 moves the clock but not the base, so ending at 100 gives 10
// seconds and still 2 kills.
const TallyCase tally_cases[] = {
    {"a_war_from_its_line_to_its_end",
     {kills(10), deaths(2), credits(5000), start_line(100), status("Active", 100), kills(12),
      kills(13), deaths(3), credits(6200), status("Peace", 854.5)},
     {{754.5, 3, 1, 1200}}},
    {"ended_by_a_packet_with_any_other_status",
     {start_line(0), status("Active", 0), kills(4), status("Active ", 30)},
     {{30.0, 0, {}, {}}}},
    {"values_never_learned_are_left_out",
     {start_line(0), status("Active", 0), status("Peace", 65)},
     {{65.0, {}, {}, {}}}},
    {"begun_by_a_packet_has_no_length",
     {credits(100), status("Active", 0), credits(40), status("Peace", 100)},
     {{{}, {}, {}, -60}}},
    {"a_line_during_a_packets_war_starts_its_clock",
     {status("Active", 0), start_line(50), status("Active", 50), status("Peace", 80)},
     {{30.0, {}, {}, {}}}},
    {"a_value_first_learned_during_the_war_counts_from_then",
     {start_line(0), status("Active", 0), kills(5), kills(7), status("Peace", 10)},
     {{10.0, 2, {}, {}}}},
    {"a_repeated_start_line_restarts_the_clock_not_the_counts",
     {kills(1), start_line(0), status("Active", 0), kills(2), start_line(90), status("Active", 90),
      kills(3), status("Peace", 100)},
     {{10.0, 2, {}, {}}}},
    {"a_war_that_never_started",
     {kills(3), status("Peace", 10), status("Peace", 20), status("Ending", 30)},
     {}},
    {"a_clock_set_back_lasted_no_time",
     {start_line(100), status("Active", 100), status("Peace", 40)},
     {{0.0, {}, {}, {}}}},
    {"a_change_too_large_to_hold_is_left_out",
     {kills(-most), credits(-most), start_line(0), status("Active", 0), kills(most), credits(0),
      status("Peace", 1)},
     {{1.0, {}, {}, most}}},
    {"each_war_counts_from_its_own_start",
     {kills(0), start_line(0), status("Active", 0), kills(2), status("Peace", 60), kills(3),
      start_line(100), status("Active", 100), kills(7), status("Peace", 130)},
     {{60.0, 2, {}, {}}, {30.0, 4, {}, {}}}},
};

class Tally : public testing::TestWithParam<TallyCase> {};

TEST_P(Tally, ReportsEachWarAtItsEnd) {
    WarTally tally;
    PlayerState state;
    std::vector<WarReport> reports;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::kills:
                // The state is updated before the tally is told, since the tally gets only the
                // label and the state to read the new value from.
                state.kills = step.value;
                tally.learned(PanelLabel::kills, state);
                break;
            case Step::deaths:
                state.deaths = step.value;
                tally.learned(PanelLabel::deaths, state);
                break;
            case Step::credits:
                state.credits = step.value;
                tally.learned(PanelLabel::credits, state);
                break;
            case Step::start_line:
                tally.started_at(step.at);
                break;
            case Step::status:
                // True means this status has just ended a war, and only then is a report asked
                // for; a repeated "Peace" adds none.
                if (tally.status_is(step.status_text)) {
                    reports.push_back(tally.ended_war(step.at));
                }
                break;
        }
    }
    // The times in the table are whole or half seconds, so their differences are exact and can be
    // compared as doubles.
    EXPECT_EQ(reports, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(WarTally, Tally, testing::ValuesIn(tally_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Other labels tell it nothing: a level is no kill.
TEST(WarTally, OnlyKillsDeathsAndCreditsCount) {
    WarTally tally;
    PlayerState state;
    // Set but never announced through a kills label, so the report must come out without kills.
    state.kills = 9;
    state.level = 4;
    tally.started_at(0);
    // This also feeds the status to the tally, so it is a step of the war and not just a check.
    ASSERT_FALSE(tally.status_is("Active"));
    tally.learned(PanelLabel::level, state);
    tally.learned(PanelLabel::room, state);
    ASSERT_TRUE(tally.status_is("Peace"));
    EXPECT_EQ(tally.ended_war(5), (WarReport{5.0, {}, {}, {}}));
}

}  // namespace
