// The connection's life in ServerLink alone: this thread plays the UI
// thread, running what the link posts and its time-outs by hand.
#include "net/server_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/event_batch.h"
#include "net/reader.h"
#include "support/eventually.h"
#include "support/loopback_listener.h"
#include "support/process_counts.h"

namespace {

using namespace std::chrono_literals;

// A resolver that answers nothing until it is let go, as one whose server
// has gone away; it counts the lookups in progress at once.
class HangingResolver {
  public:
    LookupResult operator()(const std::string&, int) {
        std::unique_lock lock(mutex_);
        most_at_once_ = std::max(most_at_once_, ++in_progress_);
        ++calls_;
        answered_.wait(lock, [this] { return let_go_; });
        --in_progress_;
        return {{}, std::string("let go")};
    }
    void let_go() {
        {
            const std::lock_guard lock(mutex_);
            let_go_ = true;
        }
        answered_.notify_all();
    }
    int calls() {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    int most_at_once() {
        const std::lock_guard lock(mutex_);
        return most_at_once_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable answered_;
    bool let_go_ = false;
    int in_progress_ = 0;
    int most_at_once_ = 0;
    int calls_ = 0;
};

class Link : public testing::Test {
  protected:
    explicit Link(Resolver resolve = lookup_ipv4) {
        LinkHost host{[this](std::function<void()> task) {
                          const std::lock_guard lock(mutex);
                          posted.push_back(std::move(task));
                      },
                      [this](std::chrono::milliseconds, std::function<void()> task) {
                          time_outs.push_back(std::move(task));
                      },
                      std::move(resolve)};
        link.emplace(std::move(host));
    }

    // Every test leaves as many threads as it found: the link's readers and
    // its connect thread end once it is gone.
    ~Link() override {
        link.reset();
        run_posted();
        EXPECT_TRUE(eventually([&] { return thread_count() == threads_before; }))
            << thread_count() - threads_before << " threads left behind";
    }

    // What the connect thread posted, run as the UI thread would.
    void run_posted() {
        std::deque<std::function<void()>> due;
        {
            const std::lock_guard lock(mutex);
            due.swap(posted);
        }
        for (auto& task : due) {
            task();
        }
    }

    // A click; its outcome lands in `outcomes`.
    void click(const std::string& host, int port) {
        link->open({host, port}, [this](const Failure& failure) { outcomes.push_back(failure); });
    }

    bool outcome_comes() {
        const std::size_t before = outcomes.size();
        return eventually([&] {
            run_posted();
            return outcomes.size() > before;
        });
    }

    void fire_time_outs() {
        for (auto& task : std::exchange(time_outs, {})) {
            task();
        }
    }

    const int threads_before = thread_count();
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::vector<std::function<void()>> time_outs;
    std::vector<Failure> outcomes;
    std::optional<ServerLink> link;
};

TEST_F(Link, ConnectsOffThisThreadThenStartsLoggedOutWithItsTimeOut) {
    LoopbackListener listener;
    link->logged_in() = true;
    click("127.0.0.1", listener.port());
    EXPECT_TRUE(link->connecting());
    ASSERT_TRUE(outcome_comes());
    EXPECT_EQ(outcomes.back(), std::nullopt);
    EXPECT_FALSE(link->connecting());
    EXPECT_TRUE(link->connected()->load());
    EXPECT_FALSE(link->logged_in());
    char byte = 0;
    EXPECT_EQ(link->socket()->receive(&byte, 1).outcome, Connection::Received::timed_out);
}

// The give-up comes from the host's timer, which this test fires by hand.
TEST_F(Link, AConnectThatNeverEndsGivesUpWhenItsTimeIsUp) {
    const SilentListener never_answers;
    click("127.0.0.1", never_answers.port());
    ASSERT_EQ(time_outs.size(), 1u);
    fire_time_outs();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], "Connection timed out");
    EXPECT_FALSE(link->connecting());
    EXPECT_FALSE(link->connected()->load());
    run_posted();
    EXPECT_EQ(outcomes.size(), 1u) << "the stopped connect reported as well";
}

// What waits for a live connection goes with a connect that succeeds and is
// dropped with one that fails; with none under way it runs at once.
TEST_F(Link, WhatWaitsForALiveConnectionFollowsTheConnectsOutcome) {
    LoopbackListener listener;
    std::vector<std::string> ran;
    link->when_live([&] { ran.emplace_back("idle"); });
    EXPECT_EQ(ran, std::vector<std::string>{"idle"});

    const SilentListener never_answers;
    click("127.0.0.1", never_answers.port());
    link->when_live([&] { ran.emplace_back("dropped"); });
    fire_time_outs();

    click("127.0.0.1", listener.port());
    link->when_live([&] { ran.push_back(link->connected()->load() ? "live" : "not live"); });
    EXPECT_EQ(ran.size(), 1u) << "ran while the connect was under way";
    ASSERT_TRUE(outcome_comes());
    EXPECT_EQ(ran, (std::vector<std::string>{"idle", "live"}));
}

class LinkWithHangingResolver : public Link {
  protected:
    LinkWithHangingResolver()
        : Link([this](const std::string& host, int port) { return (*resolver)(host, port); }) {}

    ~LinkWithHangingResolver() override { resolver->let_go(); }

    std::shared_ptr<HangingResolver> resolver = std::make_shared<HangingResolver>();
};

// A lookup cannot be cut short, so clicks against a resolver that never
// answers must not pile threads or sockets up: one lookup at a time, no
// socket before its address is known, and every click still gives up.
TEST_F(LinkWithHangingResolver, AHundredClicksLeaveOneLookupThreadAndNoSocket) {
    const int descriptors_before = descriptor_count();
    click("game.example", 2222);
    ASSERT_TRUE(eventually([&] { return resolver->calls() == 1; }));
    for (int i = 1; i <= 100; ++i) {
        fire_time_outs();
        if (i < 100) {
            click("game.example", 2222);
        }
    }
    EXPECT_EQ(outcomes.size(), 100u);
    EXPECT_EQ(outcomes.back(), "Connection timed out");
    const int threads_after = thread_count() - threads_before;
    const int descriptors_after = descriptor_count() - descriptors_before;
    RecordProperty("threads_after_100_clicks", threads_after);
    RecordProperty("descriptors_after_100_clicks", descriptors_after);
    EXPECT_EQ(threads_after, 1);
    EXPECT_EQ(descriptors_after, 0);
    EXPECT_EQ(link->socket(), nullptr);

    // Once the resolver answers, the thread takes up the last click's lookup
    // only if it still waits; all of them gave up, so it ends.
    resolver->let_go();
    EXPECT_TRUE(eventually([&] { return thread_count() == threads_before; }));
    EXPECT_EQ(resolver->most_at_once(), 1);
    EXPECT_EQ(resolver->calls(), 1);
}

// A click while the lookup hangs waits for the thread; once the lookup comes
// back, the newest click is the one looked up and reported.
TEST_F(LinkWithHangingResolver, TheNewestClickIsLookedUpOnceTheThreadIsFree) {
    click("first.example", 2222);
    ASSERT_TRUE(eventually([&] { return resolver->calls() == 1; }));
    click("second.example", 2222);
    click("third.example", 2222);
    EXPECT_EQ(link->connecting_to()->host, "third.example");
    resolver->let_go();
    ASSERT_TRUE(outcome_comes());
    EXPECT_EQ(outcomes, std::vector<Failure>{std::string("let go")});
    EXPECT_EQ(resolver->calls(), 2) << "only the first and the newest were looked up";
    EXPECT_EQ(resolver->most_at_once(), 1);
}

// Takes what the poll hands over and does nothing with it.
class Ignored final : public PollHandler {
  public:
    void line(std::string_view) override {}
    void prompt(std::string_view) override {}
    void error(std::string_view) override {}
    void server_echo(bool) override {}
    void command_sent(const SentCommand&) override {}
    void connection_ended() override {}
};

// Passes at these milliseconds, each with a line posted before it or not:
// whether, after the last, the poll paces the stream (a post before its
// next pass need not wake the UI thread).
struct PacedPass {
    int at;
    bool text;
};
struct PacedCase {
    const char* name;
    bool connected;
    std::vector<PacedPass> passes;
    bool paced;
};

class PollPacing : public Link, public testing::WithParamInterface<PacedCase> {};

TEST_P(PollPacing, OnlyAStreamOlderThanItsPeriodGoesWithoutTheWake) {
    const PacedCase& row = GetParam();
    link->connected()->store(row.connected);
    Ignored handler;
    std::chrono::steady_clock::time_point now{};
    for (const PacedPass& pass : row.passes) {
        if (pass.text) {
            link->message_queue()->post(ConnectionEvents{0, EventBatch(EventKind::line, "x")});
        }
        now = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(pass.at);
        link->run_pass(handler, [&] { return now; });
    }
    EXPECT_EQ(link->poll_paces_stream(), row.paced);
}

const std::vector<PacedPass> a_stream = {{0, true}, {16, true}, {32, true}, {48, true}, {98, true}};

std::vector<PacedPass> then(std::vector<PacedPass> passes, PacedPass next) {
    passes.push_back(next);
    return passes;
}

INSTANTIATE_TEST_SUITE_P(
    ServerLink, PollPacing,
    testing::Values(PacedCase{"first_text", true, {{0, true}}, false},
                    PacedCase{"within_the_first_period", true, {{0, true}, {16, true}}, false},
                    PacedCase{"a_stream_a_period_old", true, a_stream, true},
                    PacedCase{"a_pass_that_hands_nothing_over", true, then(a_stream, {148, false}),
                              false},
                    PacedCase{"after_a_pause", true, then(a_stream, {300, true}), false},
                    PacedCase{"not_connected", false, a_stream, false}),
    [](const testing::TestParamInfo<PacedCase>& info) { return std::string(info.param.name); });

}  // namespace
