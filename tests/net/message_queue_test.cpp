/*
 * Checks how the queue counts bytes between the thread that posts and the one that takes. A value
 * weighs on the queue from post until release, not merely until take, and a producer in
 * wait_for_room sleeps until that weight falls below its limit or its time runs out.
 */
#include "net/message_queue.h"

#include <gtest/gtest.h>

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

}  // namespace
