// An idle connected window runs twenty empty polls a second, and its reader
// ten empty turns, for as long as it stays open: none of them may allocate.
// This program counts every allocation its threads make with an operator new
// of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "net/queue_poll.h"
#include "net/server_link.h"
#include "net/stream_framer.h"
#include "support/eventually.h"
#include "support/loopback_listener.h"

namespace {

thread_local std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace {

using namespace std::chrono_literals;

constexpr int passes = 10'000;

// Fails any test that hands it an event: the polls here find none.
class NoEvents final : public PollHandler {
  public:
    void line(std::string_view text) override { ADD_FAILURE() << "line " << text; }
    void prompt(std::string_view text) override { ADD_FAILURE() << "prompt " << text; }
    void error(std::string_view text) override { ADD_FAILURE() << "error " << text; }
    void server_echo(bool /*on*/) override { ADD_FAILURE() << "server echo"; }
    void command_sent(const SentCommand& command) override {
        ADD_FAILURE() << "command sent " << command.text;
    }
    void connection_ended() override { ADD_FAILURE() << "connection ended"; }
};

// How many allocations `run` makes on this thread.
std::size_t allocations_in(const std::function<void()>& run) {
    const std::size_t before = allocations;
    run();
    return allocations - before;
}

// The count is this program's own: an allocation shows in it.
TEST(EmptyPoll, CountsAllocations) {
    EXPECT_EQ(allocations_in([] { const auto held = std::make_unique<int>(1); }), 1u);
}

const QueuePoll::Clock steady_now = [] { return std::chrono::steady_clock::now(); };

TEST(EmptyPoll, ConnectedWithNothingQueuedAllocatesNothing) {
    auto queue = std::make_shared<ReaderQueue>();
    auto connected = std::make_shared<std::atomic<bool>>(true);
    QueuePoll poll(queue, connected);
    poll.make_current();
    NoEvents handler;
    std::optional<std::chrono::milliseconds> next;
    EXPECT_EQ(allocations_in([&] {
                  for (int i = 0; i < passes; ++i) {
                      next = poll.run_pass(handler, steady_now);
                  }
              }),
              0u);
    EXPECT_EQ(next, QueuePoll::period);
}

// The whole turn of the client's poll: the link with a live connection and
// its reader waiting on a server that says nothing.
TEST(EmptyPoll, LiveLinkWithASilentServerAllocatesNothing) {
    std::deque<std::function<void()>> posted;
    std::mutex mutex;
    std::optional<ServerLink> link;
    link.emplace(LinkHost{[&](std::function<void()> task) {
                              const std::lock_guard lock(mutex);
                              posted.push_back(std::move(task));
                          },
                          [](std::chrono::milliseconds, const std::function<void()>&) {}});
    LoopbackListener listener;
    std::optional<Failure> outcome;
    link->open({"127.0.0.1", listener.port()}, [&](const Failure& failure) { outcome = failure; });
    ASSERT_TRUE(eventually([&] {
        std::deque<std::function<void()>> due;
        {
            const std::lock_guard lock(mutex);
            due.swap(posted);
        }
        for (auto& task : due) {
            task();
        }
        return outcome.has_value();
    }));
    ASSERT_EQ(*outcome, std::nullopt);

    NoEvents handler;
    std::optional<std::chrono::milliseconds> next;
    EXPECT_EQ(allocations_in([&] {
                  for (int i = 0; i < passes; ++i) {
                      next = link->run_pass(handler, steady_now);
                  }
              }),
              0u);
    EXPECT_EQ(next, QueuePoll::period);
    link.reset();
}

// The reader's turn on a receive that timed out: the framer's check for a
// question held through a quiet spell.
TEST(EmptyPoll, ReadersQuietTickAllocatesNothing) {
    StreamFramer framer;
    const auto start = std::chrono::steady_clock::now();
    int events = 0;
    EXPECT_EQ(allocations_in([&] {
                  for (int i = 0; i < passes; ++i) {
                      events += static_cast<int>(
                          framer.quiet(start + std::chrono::milliseconds(i * 100)).size());
                  }
              }),
              0u);
    EXPECT_EQ(events, 0);
}

}  // namespace
