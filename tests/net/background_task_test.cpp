#include "net/background_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/eventually.h"

namespace {

// A task that holds each run until the test lets it go, and tells what ran
// where.
class HeldTask {
  public:
    void run() {
        std::unique_lock lock(mutex_);
        ++started_;
        ran_on_ = std::this_thread::get_id();
        changed_.notify_all();
        // Not for ever: a task run on the asker's own thread would otherwise
        // hold the test up for good.
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return let_go_ >= started_; });
    }

    void let_go() {
        const std::lock_guard lock(mutex_);
        ++let_go_;
        changed_.notify_all();
    }

    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }

    std::thread::id ran_on() {
        const std::lock_guard lock(mutex_);
        return ran_on_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    int let_go_ = 0;
    std::thread::id ran_on_;
};

// The one who asks goes on while the task runs, on a thread of its own: the
// task here cannot end before the test lets it go.
TEST(BackgroundTask, RunsOnAThreadOfItsOwnWhileTheAskerGoesOn) {
    HeldTask held;
    {
        BackgroundTask task([&] { held.run(); });
        task.request();
        ASSERT_TRUE(eventually([&] { return held.started() == 1; }));
        EXPECT_NE(held.ran_on(), std::this_thread::get_id());
        held.let_go();
    }
    EXPECT_EQ(held.started(), 1);
}

// Asks that come while it runs are not lost: they make one more run.
TEST(BackgroundTask, AsksWhileItRunsMakeItRunAgain) {
    HeldTask held;
    BackgroundTask task([&] { held.run(); });
    task.request();
    ASSERT_TRUE(eventually([&] { return held.started() == 1; }));
    task.request();
    task.request();
    held.let_go();
    ASSERT_TRUE(eventually([&] { return held.started() == 2; }));
    held.let_go();
}

TEST(BackgroundTask, NeverAskedNeverRuns) {
    int runs = 0;
    {
        BackgroundTask task([&] { ++runs; });
    }
    EXPECT_EQ(runs, 0);
}

}  // namespace
