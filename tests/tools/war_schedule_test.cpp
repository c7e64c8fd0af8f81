/*
 * Checks the war clock as a pure function of elapsed time: the same time gives the same phase,
 * event count and status. A ten-second period keeps the numbers small, and the tables of moments
 * sit on both sides of each change of phase. Later tests cover the numbering of events and the
 * text shown for status and duration.
 */
#include "practice_server/war_schedule.h"

#include <gtest/gtest.h>

#include <string>

namespace practice {

namespace {

using namespace std::chrono_literals;

// events counts what has happened up to that time, and begun_at is zero unless a war is active.
struct Moment {
    std::chrono::milliseconds time;
    std::uint64_t events;
    WarPhase phase;
    std::chrono::milliseconds begun_at;
};

class TenSecondWars : public testing::TestWithParam<Moment> {};

// Announced at 5 s into each period, begun at 6 s, won at its end.
TEST_P(TenSecondWars, KnowWhereInTheCycleTheyAre) {
    const WarSnapshot snapshot = WarSchedule(10s).at(GetParam().time);
    EXPECT_EQ(snapshot.events, GetParam().events);
    EXPECT_EQ(snapshot.phase, GetParam().phase);
    EXPECT_EQ(snapshot.begun_at, GetParam().begun_at);
}

// A boundary belongs to the new phase: 4999 ms is still peace, 5000 ms is announced. At 16500 ms
// the first war has given 3 events and the second has been announced and begun, hence 5, with
// begun_at counted from the server's start and not from the period. A time before the start reads
// as zero events in peace.
INSTANTIATE_TEST_SUITE_P(Times, TenSecondWars,
                         testing::Values(Moment{0ms, 0, WarPhase::peace, 0ms},
                                         Moment{4999ms, 0, WarPhase::peace, 0ms},
                                         Moment{5000ms, 1, WarPhase::announced, 0ms},
                                         Moment{6000ms, 2, WarPhase::active, 6000ms},
                                         Moment{9999ms, 2, WarPhase::active, 6000ms},
                                         Moment{10000ms, 3, WarPhase::peace, 0ms},
                                         Moment{16500ms, 5, WarPhase::active, 16000ms},
                                         Moment{-5s, 0, WarPhase::peace, 0ms}));

// An event's index holds both war and kind: 5 / 3 gives war 1, and the remainder 2 means won.
TEST(WarSchedule, EventsComeInThreesAndEachWarHasItsOwnKindWinnerAndHunter) {
    const WarEvent first = WarSchedule::event(0);
    EXPECT_EQ(first.kind, WarEventKind::announced);
    EXPECT_EQ(first.war_kind(), "team");
    EXPECT_EQ(WarSchedule::event(1).kind, WarEventKind::begun);
    EXPECT_EQ(WarSchedule::event(1).hunter(), "Vex");
    EXPECT_EQ(WarSchedule::event(2).kind, WarEventKind::won);
    EXPECT_EQ(WarSchedule::event(2).winner(), "Red");
    const WarEvent second_won = WarSchedule::event(5);
    EXPECT_EQ(second_won.war, 1U);
    EXPECT_EQ(second_won.winner(), "Blue");
    EXPECT_EQ(WarSchedule::event(3).war_kind(), "chaos");
}

// An announced war already reads Active, but its duration stays at 0:00 until it begins. At 9999
// ms it has run 3999 ms since 6000 ms, and the part second is cut off, not rounded.
TEST(WarSnapshot, StatusAndDurationAsTheGameReportsThem) {
    const WarSchedule wars(10s);
    EXPECT_EQ(wars.at(1s).status(), "Peace");
    EXPECT_EQ(wars.at(1s).duration(1s), "");
    EXPECT_EQ(wars.at(5s).status(), "Active");
    EXPECT_EQ(wars.at(5s).duration(5500ms), "0:00");
    EXPECT_EQ(wars.at(9s).duration(9999ms), "0:03");
}

struct Elapsed {
    std::chrono::milliseconds elapsed;
    const char* shown;
};

class Durations : public testing::TestWithParam<Elapsed> {};

TEST_P(Durations, ReadAsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(minutes_and_seconds(GetParam().elapsed), GetParam().shown);
}

// Minutes are not carried into hours, so an hour shows as 60:00.
INSTANTIATE_TEST_SUITE_P(Clock, Durations,
                         testing::Values(Elapsed{0ms, "0:00"}, Elapsed{7000ms, "0:07"},
                                         Elapsed{125700ms, "2:05"}, Elapsed{3600s, "60:00"}));

}  // namespace

}  // namespace practice
