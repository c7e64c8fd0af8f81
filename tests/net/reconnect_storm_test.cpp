// Two hundred reconnects through the client's own ServerLink, without
// widgets: each open supersedes the last, some while a connect still waits
// for a host that never answers; real readers run on loopback and this
// thread plays the UI thread. Run under ThreadSanitizer, it covers the
// reconnect and hand-over paths between the UI thread, the connect thread
// and the readers, and counts what is left once the link is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/server_link.h"
#include "support/eventually.h"
#include "support/loopback_listener.h"
#include "support/process_counts.h"

namespace {

class Recorder final : public PollHandler {
  public:
    void line(std::string_view text) override { calls.push_back("line:" + std::string(text)); }
    void prompt(std::string_view text) override { calls.push_back("prompt:" + std::string(text)); }
    void error(std::string_view text) override { calls.push_back("error:" + std::string(text)); }
    void server_echo(bool on) override { calls.emplace_back(on ? "echo:on" : "echo:off"); }
    void command_sent(const SentCommand& command) override {
        calls.push_back("sent:" + command.text);
    }
    void connection_ended() override { calls.emplace_back("ended"); }

    bool saw(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    long count(const std::string& call) const {
        return std::count(calls.begin(), calls.end(), call);
    }

    std::vector<std::string> calls;
};

// What the connect thread posts to the UI thread, run when this thread says.
class UiTasks {
  public:
    void post(std::function<void()> task) {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    void run() {
        std::deque<std::function<void()>> due;
        {
            const std::lock_guard lock(mutex_);
            due.swap(tasks_);
        }
        for (auto& task : due) {
            task();
        }
    }

  private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

class ReconnectStorm : public testing::Test {
  protected:
    ReconnectStorm() {
        link.emplace(LinkHost{[this](std::function<void()> task) { ui.post(std::move(task)); },
                              // No connect here waits long enough to give up.
                              [](std::chrono::milliseconds, const std::function<void()>&) {}});
    }

    // Runs the UI thread's side, posted outcomes and poll passes, until the
    // condition holds.
    bool run_ui_until(const std::function<bool()>& condition) {
        return eventually([&] {
            ui.run();
            link->run_pass(handler, [] { return std::chrono::steady_clock::now(); });
            return condition();
        });
    }

    // A click: the open supersedes whatever came before; the outcome comes
    // back through the UI thread.
    void open(int port) {
        outcome.reset();
        link->open({"127.0.0.1", port}, [this](const Failure& failure) { outcome = failure; });
    }

    LoopbackListener listener;
    // Counted before the link is made: what it holds of its own goes with it.
    const int threads_before = thread_count();
    const int descriptors_before = descriptor_count();
    UiTasks ui;
    std::optional<ServerLink> link;
    Recorder handler;
    std::optional<Failure> outcome;
};

TEST_F(ReconnectStorm, TwoHundredReconnectsLeaveOneConnectionAndNothingBehind) {
    constexpr int reconnects = 200;
    Peer server(-1);
    for (int i = 0; i < reconnects; ++i) {
        if (i % 10 == 5) {
            const SilentListener never_answers;
            open(never_answers.port());
        }
        open(listener.port());
        ASSERT_TRUE(run_ui_until([&] { return outcome.has_value(); })) << i;
        ASSERT_EQ(*outcome, std::nullopt) << i;
        server = listener.accept();
        const std::string hello = "hello " + std::to_string(i);
        server.send(hello + "\r\n");
        ASSERT_TRUE(run_ui_until([&] { return handler.saw("line:" + hello); })) << hello;
    }
    server.send("bye\r\n");
    server.close();
    ASSERT_TRUE(run_ui_until([&] { return handler.saw("ended"); }));

    std::vector<std::string> lines;
    std::copy_if(handler.calls.begin(), handler.calls.end(), std::back_inserter(lines),
                 [](const std::string& call) { return call.starts_with("line:"); });
    ASSERT_EQ(lines.size(), std::size_t{reconnects} + 1);
    for (int i = 0; i < reconnects; ++i) {
        EXPECT_EQ(lines[i], "line:hello " + std::to_string(i));
    }
    EXPECT_EQ(lines.back(), "line:bye");
    // Only the last connection's end marks the client not connected, and
    // the connections a reconnect replaced end without an error.
    EXPECT_EQ(handler.count("ended"), 1);
    EXPECT_EQ(handler.count("error:Disconnected"), 1);
    EXPECT_EQ(handler.count("error:Connection error"), 0);
    EXPECT_FALSE(link->connected()->load());

    link.reset();
    ui.run();
    EXPECT_TRUE(eventually([&] { return thread_count() == threads_before; }))
        << thread_count() - threads_before << " threads left behind";
    EXPECT_TRUE(eventually([&] { return descriptor_count() == descriptors_before; }))
        << descriptor_count() - descriptors_before << " descriptors left behind";
}

}  // namespace
