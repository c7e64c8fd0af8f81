#include <fcntl.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/client_fixture.h"
#include "support/loopback_listener.h"
#include "support/wait.h"

namespace {

class ClientOpenTest : public ClientFixture {
  protected:
    void open_first_connection() {
        ASSERT_EQ(open_and_wait("127.0.0.1", first.port()), std::nullopt);
        client->logged_in = true;
    }

    static bool descriptor_is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

    static Connection::Received receive_once(Connection& connection) {
        char buffer[64];
        return connection.receive(buffer, sizeof buffer).outcome;
    }

    LoopbackListener first;
    LoopbackListener second;
};

TEST_F(ClientOpenTest, OpenConnectsWithShortTimeoutsAndStartsLoggedOut) {
    client->logged_in = true;
    ASSERT_EQ(open_and_wait("127.0.0.1", first.port()), std::nullopt);
    Peer peer = first.accept();
    ASSERT_NE(client->socket, nullptr);
    EXPECT_TRUE(client->connected->load());
    EXPECT_FALSE(client->logged_in);
    EXPECT_FALSE(client->link.connecting());
    EXPECT_EQ(receive_once(*client->socket), Connection::Received::timed_out);
    ASSERT_EQ(client->socket->send_text("look\r\n"), std::nullopt);
    EXPECT_EQ(peer.read(6), "look\r\n");
}

// The old connection's reader still holds its share of the old socket: the
// open stops that socket so the reader's receive fails, but leaves its
// descriptor open until the reader lets go.
TEST_F(ClientOpenTest, SecondOpenStopsTheFirstSocketAndKeepsItsHandleForItsReader) {
    open_first_connection();
    Peer first_peer = first.accept();
    const std::shared_ptr<Connection> reader_share = client->socket;

    ASSERT_EQ(open_and_wait("127.0.0.1", second.port()), std::nullopt);
    Peer second_peer = second.accept();

    EXPECT_NE(client->socket, reader_share);
    EXPECT_TRUE(first_peer.sees_end_of_stream());
    EXPECT_EQ(receive_once(*reader_share), Connection::Received::failed);
    EXPECT_TRUE(descriptor_is_open(reader_share->descriptor()));
    EXPECT_NE(client->socket->descriptor(), reader_share->descriptor());
    EXPECT_TRUE(client->connected->load());
    EXPECT_FALSE(client->logged_in);
}

// The old socket is stopped when the open begins, before its connect has an
// outcome, so it is stopped even when that connect fails; the failed open
// leaves the flags alone and keeps the new, unconnected socket.
TEST_F(ClientOpenTest, FailedSecondOpenHasStillStoppedTheFirstSocket) {
    open_first_connection();
    Peer first_peer = first.accept();
    const std::shared_ptr<Connection> reader_share = client->socket;

    const Failure failure = open_and_wait("127.0.0.1", closed_port());

    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    EXPECT_TRUE(first_peer.sees_end_of_stream());
    EXPECT_EQ(receive_once(*reader_share), Connection::Received::failed);
    ASSERT_NE(client->socket, nullptr);
    EXPECT_NE(client->socket, reader_share);
    EXPECT_TRUE(client->connected->load());
    EXPECT_TRUE(client->logged_in);
}

TEST_F(ClientOpenTest, OldSocketIsStoppedBeforeTheNewConnectHasAnOutcome) {
    open_first_connection();
    Peer first_peer = first.accept();
    const std::shared_ptr<Connection> reader_share = client->socket;
    const SilentListener never_answers;

    client->link.open({"127.0.0.1", never_answers.port()}, [](const Failure&) {});

    EXPECT_TRUE(reader_share->stopped());
    EXPECT_TRUE(client->link.connecting());
    EXPECT_TRUE(first_peer.sees_end_of_stream());
}

// A second open while the first still waits for its host replaces it: the
// first is never reported, not even once its connect thread has ended.
TEST_F(ClientOpenTest, SecondOpenAbandonsAConnectUnderWay) {
    const SilentListener never_answers;
    int first_outcomes = 0;
    client->link.open({"127.0.0.1", never_answers.port()},
                      [&](const Failure&) { ++first_outcomes; });
    const std::weak_ptr<Connection> abandoned = client->socket;

    ASSERT_EQ(open_and_wait("127.0.0.1", second.port()), std::nullopt);
    Peer peer = second.accept();

    EXPECT_TRUE(wait_until([&] { return abandoned.expired(); })) << "its connect thread lives on";
    QApplication::processEvents();
    EXPECT_EQ(first_outcomes, 0);
    EXPECT_TRUE(client->connected->load());
    ASSERT_EQ(client->socket->send_text("look\r\n"), std::nullopt);
    EXPECT_EQ(peer.read(6), "look\r\n");
}

TEST_F(ClientOpenTest, ConnectThatNeverEndsGivesUpAfterTheTimeOut) {
    const SilentListener never_answers;
    client->link.connect_timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(open_and_wait("127.0.0.1", never_answers.port()), "Connection timed out");
    EXPECT_FALSE(client->connected->load());
    EXPECT_FALSE(client->link.connecting());
    ASSERT_NE(client->socket, nullptr);
    EXPECT_TRUE(client->socket->stopped());
}

}  // namespace
