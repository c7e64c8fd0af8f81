#include "app/console/frame_pacing.h"

#include <gtest/gtest.h>

#include "support/wait.h"

namespace {

// A frame right after another waits for the period to end, and the
// requests made meanwhile make one frame; once the period has passed a
// request is shown at once, and nothing waits after a frame.
TEST(FramePacing, RequestsWithinAPeriodMakeOneFrameWhenItEnds) {
    FramePacing::Clock::time_point now{};
    int frames = 0;
    FramePacing pacing([&] { ++frames; }, [&] { return now; });
    pacing.request_frame();
    EXPECT_EQ(frames, 1) << "the first frame is shown at once";
    EXPECT_FALSE(pacing.frame_pending());
    now += FramePacing::period / 2;
    pacing.request_frame();
    pacing.request_frame();
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(pacing.frame_pending());
    ASSERT_TRUE(wait_until([&] { return !pacing.frame_pending(); }));
    EXPECT_EQ(frames, 2);
    run_events_for(std::chrono::milliseconds(50));
    EXPECT_EQ(frames, 2) << "no frame without a request";
    now += FramePacing::period;
    pacing.request_frame();
    EXPECT_EQ(frames, 3) << "a period after the last frame";
    EXPECT_FALSE(pacing.frame_pending());
}

TEST(FramePacing, AppendsAreShownWhenTheLastBatchCloses) {
    FramePacing pacing([] {});
    EXPECT_FALSE(pacing.take_appended());
    pacing.open_batch();
    pacing.open_batch();
    pacing.appended();
    EXPECT_TRUE(pacing.in_batch());
    EXPECT_FALSE(pacing.close_batch());
    EXPECT_TRUE(pacing.close_batch());
    EXPECT_FALSE(pacing.in_batch());
    EXPECT_TRUE(pacing.take_appended());
    EXPECT_FALSE(pacing.take_appended()) << "taken once";
}

}  // namespace
