#include "net/message_queue.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/eventually.h"

namespace {

using namespace std::chrono_literals;

struct Length {
    std::size_t operator()(const std::string& text) const { return text.size(); }
};
using TextQueue = MessageQueue<std::string, Length>;

TEST(MessageQueue, ValuesCountUntilTheConsumerReleasesThem) {
    TextQueue queue;
    queue.post("hello");
    queue.post("hi");
    EXPECT_EQ(queue.waiting_bytes(), 7u);
    std::string taken;
    ASSERT_TRUE(queue.take(taken));
    EXPECT_EQ(taken, "hello");
    EXPECT_EQ(queue.waiting_bytes(), 7u) << "taken is not yet done with";
    queue.release(TextQueue::weight_of(taken));
    EXPECT_EQ(queue.waiting_bytes(), 2u);
}

TEST(MessageQueue, RoomBelowTheLimitIsThereAtOnceAndAFullQueueTimesOut) {
    TextQueue queue;
    EXPECT_TRUE(queue.wait_for_room(5, 0ms));
    queue.post("hello");
    // Five bytes waiting against a limit of 5 is already full: room means strictly less.
    EXPECT_FALSE(queue.wait_for_room(5, 10ms));
    EXPECT_EQ(queue.producers_waiting(), 0);
}

// Without the wake-up, the producer would wait out its hour and the test
// would time out.
TEST(MessageQueue, ReleaseWakesAProducerThatIsHeldBack) {
    TextQueue queue;
    queue.post("hello");
    bool room = false;
    std::thread producer([&] { room = queue.wait_for_room(5, 1h); });
    // Releasing before the producer waits would let it find room at once, and no wake-up would be
    // tested.
    ASSERT_TRUE(eventually([&] { return queue.producers_waiting() == 1; }));
    std::string taken;
    ASSERT_TRUE(queue.take(taken));
    queue.release(TextQueue::weight_of(taken));
    producer.join();
    EXPECT_TRUE(room);
}

bool readable(const Wakeup& wakeup) {
    pollfd entry{wakeup.descriptor(), POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

// The consumer sleeps until a post finds the queue empty; a post behind
// values it has not taken yet adds nothing to wake it for, and a signal it
// cleared before taking stays cleared.
TEST(MessageQueue, APostToTheEmptyQueueWakesTheConsumer) {
    TextQueue queue;
    ASSERT_GE(queue.wakeup().descriptor(), 0);
    EXPECT_FALSE(readable(queue.wakeup()));
    queue.post("hello");
    EXPECT_TRUE(readable(queue.wakeup()));
    queue.wakeup().clear();
    queue.post("again");
    EXPECT_FALSE(readable(queue.wakeup())) << "woken for a queue that was not empty";
    std::string taken;
    ASSERT_TRUE(queue.take(taken));
    ASSERT_TRUE(queue.take(taken));
    queue.post("later");
    EXPECT_TRUE(readable(queue.wakeup()));
}

}  // namespace
