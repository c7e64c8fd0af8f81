#include "net/reader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <vector>

#include "net/batch_events.h"
#include "net/event_printer.h"
#include "support/loopback_listener.h"

void PrintTo(const ReaderEnded& ended, std::ostream* out) {
    *out << "end of connection " << ended.connection_id;
}

namespace {

using namespace std::chrono_literals;

// What a reader posted, with its batches taken apart into their events.
using Posted = std::variant<Event, ReaderEnded>;

Posted line(const char* text) {
    return Event{EventKind::line, text};
}
Posted error(const char* text) {
    return Event{EventKind::error, text};
}

// One connection to a loopback peer, with its reader running.
class Reader : public testing::Test {
  protected:
    Reader() {
        link.connection = std::make_shared<Connection>();
        EXPECT_EQ(link.connection->connect("127.0.0.1", listener.port()), std::nullopt);
        EXPECT_EQ(link.connection->set_timeout(100ms), std::nullopt);
        link.queue = std::make_shared<ReaderQueue>();
        connected->store(true);
        link.connected = connected;
        link.connection_id = 7;
    }

    void start() { start_reader(link); }

    // Everything the reader posts, up to and including its end (waits at
    // most five seconds for it).
    std::vector<Posted> messages_until_end() {
        std::vector<Posted> got;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            ReaderMessage message{ReaderEnded{0}};
            if (!link.queue->take(message)) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            if (const auto* ended = std::get_if<ReaderEnded>(&message)) {
                got.emplace_back(*ended);
                break;
            }
            const auto& batch = std::get<EventBatch>(message);
            EXPECT_FALSE(batch.empty()) << "an empty batch was posted";
            for (Event& event : to_events(batch)) {
                got.emplace_back(std::move(event));
            }
        }
        return got;
    }

    LoopbackListener listener;
    std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
    ReaderLink link;
};

TEST_F(Reader, LinesInOrderThenDisconnectedAndItsEnd) {
    Peer server = listener.accept();
    start();
    server.send("Hello\r\nWorld\r\nBye");
    server.close();
    EXPECT_EQ(messages_until_end(), (std::vector<Posted>{line("Hello"), line("World"),
                                                         error("Disconnected"), ReaderEnded{7}}));
}

TEST_F(Reader, StoppedByAReconnectEndsAsAFailure) {
    Peer server = listener.accept();
    start();
    std::this_thread::sleep_for(50ms);  // let it block in a receive
    link.connection->stop();
    EXPECT_EQ(messages_until_end(),
              (std::vector<Posted>{error("Connection error"), ReaderEnded{7}}));
}

TEST_F(Reader, ResetByThePeerIsAConnectionError) {
    Peer server = listener.accept();
    start();
    server.send("partial line");
    server.reset();
    EXPECT_EQ(messages_until_end(),
              (std::vector<Posted>{error("Connection error"), ReaderEnded{7}}));
}

TEST_F(Reader, NotConnectedAnyMoreEndsWithoutAnError) {
    Peer server = listener.accept();
    start();
    connected->store(false);
    EXPECT_EQ(messages_until_end(), (std::vector<Posted>{ReaderEnded{7}}));
}

TEST_F(Reader, ALongStreamArrivesWhole) {
    Peer server = listener.accept();
    start();
    std::string stream;
    std::vector<Posted> expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = "line " + std::to_string(i) + " \x1b[31mred\x1b[0m";
        stream += text + "\r\n";
        expected.emplace_back(Event{EventKind::line, text});
    }
    server.send(stream);
    server.close();
    expected.emplace_back(error("Disconnected"));
    expected.emplace_back(ReaderEnded{7});
    EXPECT_EQ(messages_until_end(), expected);
}

}  // namespace
