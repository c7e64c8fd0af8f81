#include "net/reader.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/batch_events.h"
#include "net/event_printer.h"
#include "support/eventually.h"
#include "support/loopback_listener.h"
#include "support/thread_syscalls.h"

void PrintTo(const ReaderEnded& ended, std::ostream* out) {
    *out << "end of connection " << ended.connection_id;
}

namespace {

using namespace std::chrono_literals;

// What a reader posted, with its batches taken apart into their events.
using Posted = std::variant<Event, ReaderEnded>;

Posted line(const std::string& text) {
    return Event{EventKind::line, text};
}
Posted error(const char* text) {
    return Event{EventKind::error, text};
}

// What the kernel has received on the connection that the reader has not.
int unread_bytes(const Connection& connection) {
    int count = 0;
    ::ioctl(connection.descriptor(), FIONREAD, &count);
    return count;
}

// One connection to a loopback peer, with its reader running.
class Reader : public testing::Test {
  protected:
    Reader() {
        link.connection = std::make_shared<Connection>();
        // Without a fixed buffer the kernel may grow it to tens of
        // megabytes, and a flood would take that long to meet flow control.
        const int receive_buffer = 64 * 1024;
        ::setsockopt(link.connection->descriptor(), SOL_SOCKET, SO_RCVBUF, &receive_buffer,
                     sizeof receive_buffer);
        EXPECT_EQ(link.connection->connect("127.0.0.1", listener.port()), std::nullopt);
        EXPECT_EQ(link.connection->set_timeout(100ms), std::nullopt);
        link.queue = std::make_shared<ReaderQueue>();
        connected->store(true);
        link.connected = connected;
        link.connection_id = 7;
    }

    void start() { start_reader(link); }

    // Everything the reader posts, up to and including its end (waits at
    // most ten seconds for it), taken as the UI thread takes it.
    std::vector<Posted> messages_until_end() {
        std::vector<Posted> got;
        eventually([&] {
            ReaderMessage message{ReaderEnded{0}};
            while (link.queue->take(message)) {
                link.queue->release(ReaderQueue::weight_of(message));
                if (const auto* ended = std::get_if<ReaderEnded>(&message)) {
                    got.emplace_back(*ended);
                    return true;
                }
                const auto& posted = std::get<ConnectionEvents>(message);
                EXPECT_EQ(posted.connection_id, link.connection_id);
                EXPECT_FALSE(posted.events.empty()) << "an empty batch was posted";
                for (Event& event : to_events(posted.events)) {
                    got.emplace_back(std::move(event));
                }
            }
            return false;
        });
        return got;
    }

    LoopbackListener listener;
    std::shared_ptr<std::atomic<bool>> connected = std::make_shared<std::atomic<bool>>(false);
    ReaderLink link;
};

TEST_F(Reader, LinesInOrderThenWhatWasHeldThenDisconnectedAndItsEnd) {
    Peer server = listener.accept();
    start();
    server.send("Hello\r\nWorld\r\nBye");
    server.close();
    EXPECT_EQ(messages_until_end(), (std::vector<Posted>{line("Hello"), line("World"), line("Bye"),
                                                         error("Disconnected"), ReaderEnded{7}}));
}

// A question without a line end shows once the server has been quiet for a
// while, on the reader's own tick; the server's echo travels in order with
// the text.
TEST_F(Reader, AQuestionHeldThroughAQuietSpellIsPostedAsAPrompt) {
    Peer server = listener.accept();
    start();
    server.send("Welcome\r\nPassword: \xff\xfb\x01");
    std::vector<Posted> got;
    ASSERT_TRUE(eventually([&] {
        ReaderMessage message{ReaderEnded{0}};
        while (link.queue->take(message)) {
            link.queue->release(ReaderQueue::weight_of(message));
            for (Event& event : to_events(std::get<ConnectionEvents>(message).events)) {
                got.emplace_back(std::move(event));
            }
        }
        return got.size() >= 3;
    }));
    EXPECT_EQ(got, (std::vector<Posted>{line("Welcome"), Event{EventKind::server_echo_on, ""},
                                        Event{EventKind::prompt, "Password: "}}));
    server.send("\xff\xfc\x01\r\n");
    server.close();
    EXPECT_EQ(messages_until_end(),
              (std::vector<Posted>{Event{EventKind::server_echo_off, ""}, line(""),
                                   error("Disconnected"), ReaderEnded{7}}));
}

// The player answers a question the reader holds, twice: the question goes
// out as a prompt, then the place of each send whose echo waits, then the
// server's reply as text of its own, never the question's rest. The first
// send finds the question held; the second may come after the reader has
// posted it, and then has nothing to wait for.
TEST_F(Reader, SendsWhileAQuestionIsHeldComeAfterItAndBeforeTheReply) {
    Peer server = listener.accept();
    start();
    server.send("Class: ");
    ASSERT_TRUE(eventually(
        [&] { return unread_bytes(*link.connection) == 0 && link.connection->text_pending(); }));
    ASSERT_TRUE(link.connection->mark_send(false));
    const bool second_waits = link.connection->mark_send(false);
    server.send("      Welcome to the game\r\n");
    server.close();
    const Posted sent = Event{EventKind::command_sent, ""};
    std::vector<Posted> expected{Event{EventKind::prompt, "Class: "}, sent};
    if (second_waits) {
        expected.push_back(sent);
    }
    expected.insert(expected.end(),
                    {line("      Welcome to the game"), error("Disconnected"), ReaderEnded{7}});
    EXPECT_EQ(messages_until_end(), expected);
}

TEST_F(Reader, StoppedByAReconnectEndsAsAFailure) {
    Peer server = listener.accept();
    start();
    ASSERT_TRUE(eventually([] { return some_thread_is_in(SYS_recvfrom); }));
    link.connection->stop();
    EXPECT_EQ(messages_until_end(),
              (std::vector<Posted>{error("Connection error"), ReaderEnded{7}}));
}

TEST_F(Reader, ResetByThePeerIsAConnectionError) {
    Peer server = listener.accept();
    start();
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

// A server that floods a client whose UI thread takes nothing for a while.
class FloodedReader : public Reader {
  protected:
    // About 5 MiB: more than the backlog and the kernel's buffers together.
    static constexpr int flood_lines = 200'000;

    static std::string flood_line(int i) { return "flood line " + std::to_string(i) + " padding"; }

    static std::size_t flood_bytes() {
        std::size_t bytes = 0;
        for (int i = 0; i < flood_lines; ++i) {
            bytes += flood_line(i).size() + 2;
        }
        return bytes;
    }

    // Sends the flood in blocks, counting what the kernel took, then closes.
    void start_flood() {
        server.limit_send_buffer(64 * 1024);
        flood = std::thread([this] {
            std::string block;
            for (int i = 0; i < flood_lines; ++i) {
                block += flood_line(i) + "\r\n";
                if (block.size() >= std::size_t{64} * 1024 || i + 1 == flood_lines) {
                    server.send(block);
                    sent += block.size();
                    block.clear();
                }
            }
            server.close();
        });
    }

    // Waits until the reader holds back on a full backlog.
    bool reader_held_back() {
        return eventually([&] { return link.queue->producers_waiting() == 1; });
    }

    // Once the reader has ended, closing the client's socket with the
    // flood still unread resets the connection, which ends a server that is
    // blocked in a send.
    void end_flood() {
        link.connection.reset();
        flood.join();
    }

    ~FloodedReader() override {
        if (flood.joinable()) {
            // A test that failed early.
            link.connection->stop();
            messages_until_end();
            end_flood();
        }
    }

    Peer server = listener.accept();
    std::thread flood;
    std::atomic<std::size_t> sent{0};
};

// The reader stops receiving while the backlog is full, so TCP flow control
// stalls the server instead of the client's memory growing; once the UI
// thread catches up, every line arrives, in order.
TEST_F(FloodedReader, BacklogIsBoundedAndNothingIsLost) {
    start();
    start_flood();
    ASSERT_TRUE(reader_held_back()) << "the reader never held back; sent " << sent;
    // One chunk's events may go beyond the limit: 4 KiB of text and, for
    // these lines, a hundred entries.
    EXPECT_LE(link.queue->waiting_bytes(), reader_backlog_limit + std::size_t{8} * 1024);
    EXPECT_LT(sent.load(), flood_bytes()) << "the server was not slowed down";

    const std::vector<Posted> got = messages_until_end();
    flood.join();
    ASSERT_EQ(got.size(), std::size_t{flood_lines} + 2);
    for (int i = 0; i < flood_lines; ++i) {
        ASSERT_EQ(got[i], line(flood_line(i))) << "line " << i;
    }
    EXPECT_EQ(got[flood_lines], error("Disconnected"));
    EXPECT_EQ(got[flood_lines + 1], Posted(ReaderEnded{7}));
}

TEST_F(FloodedReader, StopEndsAReaderThatIsHeldBack) {
    start();
    start_flood();
    ASSERT_TRUE(reader_held_back());
    link.connection->stop();
    const std::vector<Posted> got = messages_until_end();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], error("Connection error"));
    EXPECT_EQ(got.back(), Posted(ReaderEnded{7}));
    end_flood();
}

TEST_F(FloodedReader, NotConnectedAnyMoreEndsAReaderThatIsHeldBack) {
    start();
    start_flood();
    ASSERT_TRUE(reader_held_back());
    connected->store(false);
    const std::vector<Posted> got = messages_until_end();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), Posted(ReaderEnded{7}));
    EXPECT_TRUE(std::holds_alternative<Event>(got[got.size() - 2]) &&
                std::get<Event>(got[got.size() - 2]).kind == EventKind::line)
        << "no error after the client let go";
    end_flood();
}

}  // namespace
