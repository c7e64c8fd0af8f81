/*
 * Checks when a woken pass may hand events over, given when earlier passes did. The cases show a
 * 16 ms frame between passes at first, and a 50 ms spacing once a stream has lasted 50 ms. A gap
 * of two such periods starts a new stream. Times are offsets from a fixed start passed in as
 * arguments, so nothing sleeps and the results do not depend on the machine's speed.
 */
#include "net/wake_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Passes that handed events over, at these milliseconds; then a wake at
// `woken`, and how long its pass is to wait.
struct PacingCase {
    const char* name;
    std::vector<int> handed_over;
    int woken;
    std::chrono::milliseconds delay;
};

class Pacing : public testing::TestWithParam<PacingCase> {};

// The passes are replayed in table order before the one question about the wake.
TEST_P(Pacing, WokenPassWaitsAsTheStreamDemands) {
    const PacingCase& row = GetParam();
    const WakePacing::Clock::time_point start{};
    WakePacing pacing;
    for (const int at : row.handed_over) {
        pacing.handed_over(start + std::chrono::milliseconds(at));
    }
    EXPECT_EQ(pacing.delay(start + std::chrono::milliseconds(row.woken)), row.delay);
}

// With the last pass at 48 and a wake at 55, the stream is 55 ms old, so the next pass is due at
// 48 + 50 = 98, 43 ms on. A pass at 150 comes 102 ms after the one at 48 and starts afresh, so a
// wake at 155 waits only for 150 + 16. A pass at 120 comes after 72 ms and keeps the stream,
// giving 120 + 50 - 125 = 45.
INSTANTIATE_TEST_SUITE_P(
    WakePacing, Pacing,
    testing::Values(
        PacingCase{"first_text_at_once", {}, 0, 0ms},
        PacingCase{"text_after_a_pause_at_once", {0}, 200, 0ms},
        PacingCase{"text_within_a_frame_waits_for_its_end", {0}, 5, 11ms},
        PacingCase{"text_after_a_frame_at_once", {0}, 20, 0ms},
        PacingCase{
            "a_stream_older_than_its_period_goes_at_the_polls_pace", {0, 16, 32, 48}, 55, 43ms},
        PacingCase{"passes_at_the_polls_pace_keep_the_stream", {0, 16, 32, 48, 98, 148}, 150, 48ms},
        PacingCase{"a_pause_of_two_periods_starts_a_new_stream", {0, 16, 32, 48, 150}, 155, 11ms},
        PacingCase{"a_shorter_pause_keeps_the_stream", {0, 16, 32, 48, 120}, 125, 45ms}),
    [](const testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// Passes that handed events over, at these milliseconds: whether the last
// was in a stream that the poll paces.
struct StreamingCase {
    const char* name;
    std::vector<int> handed_over;
    bool streaming;
};

class Streaming : public testing::TestWithParam<StreamingCase> {};

TEST_P(Streaming, OnceTextHasComeForAStreamPeriod) {
    const StreamingCase& row = GetParam();
    const WakePacing::Clock::time_point start{};
    WakePacing pacing;
    for (const int at : row.handed_over) {
        pacing.handed_over(start + std::chrono::milliseconds(at));
    }
    // back() on an empty vector is undefined, so the case without passes asks at the start time
    // instead.
    const int last = row.handed_over.empty() ? 0 : row.handed_over.back();
    EXPECT_EQ(pacing.streaming(start + std::chrono::milliseconds(last)), row.streaming);
}

// The limit is inclusive: a pass at 48 is still too early, while one at exactly 50 counts as
// streaming. The gap from 98 to 200 is 102 ms, which ends a stream that had already been running.
INSTANTIATE_TEST_SUITE_P(
    WakePacing, Streaming,
    testing::Values(StreamingCase{"nothing_handed_over", {}, false},
                    StreamingCase{"first_pass", {0}, false},
                    StreamingCase{"within_the_first_period", {0, 16, 32, 48}, false},
                    StreamingCase{"a_period_on", {0, 16, 32, 48, 50}, true},
                    StreamingCase{"after_a_pause_of_two_periods", {0, 16, 32, 48, 98, 200}, false},
                    StreamingCase{"at_the_polls_pace", {0, 16, 32, 48, 98, 148}, true}),
    [](const testing::TestParamInfo<StreamingCase>& info) { return std::string(info.param.name); });

}  // namespace
