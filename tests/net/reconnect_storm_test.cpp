// Two hundred reconnects the way the client makes them, without widgets: each
// connects off the test's thread, stops the old socket, starts a real reader
// on loopback and lets the poll hand its events over. Run under
// ThreadSanitizer, it covers the reconnect and hand-over paths between the
// UI thread, the connect threads and the readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "net/connect_attempt.h"
#include "net/queue_poll.h"
#include "support/eventually.h"
#include "support/loopback_listener.h"

namespace {

using namespace std::chrono_literals;

class Recorder final : public PollHandler {
  public:
    void line(std::string_view text) override { calls.push_back("line:" + std::string(text)); }
    void prompt(std::string_view text) override { calls.push_back("prompt:" + std::string(text)); }
    void error(std::string_view text) override { calls.push_back("error:" + std::string(text)); }
    void connection_ended() override { calls.emplace_back("ended"); }

    bool saw(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    long count(const std::string& call) const {
        return std::count(calls.begin(), calls.end(), call);
    }

    std::vector<std::string> calls;
};

// The outcome of one connect, as its connect thread reports it.
struct Outcome {
    std::mutex mutex;
    bool done = false;
    Failure failure;
};

class ReconnectStorm : public testing::Test {
  protected:
    // Runs poll passes on this thread, as the UI thread's timer would,
    // until the condition holds.
    bool poll_until(const std::function<bool()>& condition) {
        return eventually([&] {
            poll.run_pass(handler, [] { return std::chrono::steady_clock::now(); });
            return condition();
        });
    }

    // The open of the client: the old socket is stopped first, the new one
    // connects on a thread of its own.
    std::shared_ptr<Connection> open(int port) {
        if (socket) {
            socket->stop();
        }
        socket = std::make_shared<Connection>();
        auto outcome = std::make_shared<Outcome>();
        const auto attempt =
            ConnectAttempt::start(socket, {"127.0.0.1", port}, [outcome](const Failure& failure) {
                const std::lock_guard lock(outcome->mutex);
                outcome->done = true;
                outcome->failure = failure;
            });
        EXPECT_TRUE(eventually([&] {
            const std::lock_guard lock(outcome->mutex);
            return outcome->done;
        }));
        const std::lock_guard lock(outcome->mutex);
        EXPECT_EQ(outcome->failure, std::nullopt);
        return socket;
    }

    // A connect to a host that never answers, given up as a second click
    // gives it up.
    void abandon_a_connect() {
        const SilentListener never_answers;
        if (socket) {
            socket->stop();
        }
        socket = std::make_shared<Connection>();
        const auto attempt = ConnectAttempt::start(socket, {"127.0.0.1", never_answers.port()},
                                                   [](const Failure&) { FAIL(); });
        attempt->abandon();
    }

    LoopbackListener listener;
    std::shared_ptr<ReaderQueue> queue = std::make_shared<ReaderQueue>();
    std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
    QueuePoll poll{queue, connected};
    Recorder handler;
    std::shared_ptr<Connection> socket;
};

TEST_F(ReconnectStorm, TwoHundredReconnectsLeaveOneConnectionAndNoSocketBehind) {
    constexpr int reconnects = 200;
    std::vector<std::weak_ptr<Connection>> sockets;
    Peer server(-1);
    for (int i = 0; i < reconnects; ++i) {
        if (i % 10 == 5) {
            abandon_a_connect();
        }
        sockets.push_back(open(listener.port()));
        ASSERT_EQ(socket->set_timeout(100ms), std::nullopt);
        connected->store(true);
        server = listener.accept();
        start_reader({socket, queue, connected, poll.make_current()});
        const std::string hello = "hello " + std::to_string(i);
        server.send(hello + "\r\n");
        ASSERT_TRUE(poll_until([&] { return handler.saw("line:" + hello); })) << hello;
    }
    server.send("bye\r\n");
    server.close();
    ASSERT_TRUE(poll_until([&] { return handler.saw("ended"); }));

    std::vector<std::string> lines;
    std::copy_if(handler.calls.begin(), handler.calls.end(), std::back_inserter(lines),
                 [](const std::string& call) { return call.starts_with("line:"); });
    ASSERT_EQ(lines.size(), std::size_t{reconnects} + 1);
    for (int i = 0; i < reconnects; ++i) {
        EXPECT_EQ(lines[i], "line:hello " + std::to_string(i));
    }
    EXPECT_EQ(lines.back(), "line:bye");
    // Every old reader ends with a connection error, handed over without
    // effect; only the last connection's end marks the client not connected.
    EXPECT_TRUE(
        poll_until([&] { return handler.count("error:Connection error") == reconnects - 1; }));
    EXPECT_EQ(handler.count("error:Disconnected"), 1);
    EXPECT_EQ(handler.count("ended"), 1);
    EXPECT_FALSE(connected->load());

    socket.reset();
    EXPECT_TRUE(eventually([&] {
        return std::all_of(sockets.begin(), sockets.end(),
                           [](const std::weak_ptr<Connection>& s) { return s.expired(); });
    })) << "a reader or a connect thread still holds its socket";
    EXPECT_EQ(queue->waiting_bytes(), 0u);
}

}  // namespace
