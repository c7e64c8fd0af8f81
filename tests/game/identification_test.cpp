/*
 * Checks when the client writes its identification bytes to the server and what the console says
 * about it. The fixture's constructor connects the client to a loopback listener, so each test
 * begins with an open connection and holds the server's end in `server`. A login phrase or a
 * direct call then triggers the send, and the received bytes are compared with the expected ones.
 * The delayed send needs a running event loop, which `look_at` and `receive_until` are used for.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "game_client_fixture.h"
#include "support/loopback_listener.h"

namespace {

using std::chrono::milliseconds;

// The protocol's bytes, written out: the identification, then the enabling
// command.
const std::string identification = "\x1b[997mMIP_CLIENT\x1b[996m\r\nmip_enable\r\n";

// A client connected to a listener on the loopback interface.
class Identification : public GameClientFixture {
  protected:
    Identification() { connect_client(); }

    // A fatal assertion needs a function returning void, so this cannot stand in the constructor
    // itself. When it fails it leaves this function alone, before `server` is assigned.
    void connect_client() {
        ASSERT_EQ(open_and_wait("127.0.0.1", listener.port()), std::nullopt);
        server = listener.accept();
    }

    // Runs the event loop until the server has received `expected`, or for
    // five seconds, and returns what it received.
    std::string receive_until(const std::string& expected) {
        std::string received;
        const bool arrived = QTest::qWaitFor(
            [&] {
                // Bytes may arrive in several pieces, so they are gathered across polls. The wait
                // ends on length, not content: wrong bytes of the right length end it at once and
                // show up in the caller's comparison.
                received += server.take_available();
                return received.size() >= expected.size();
            },
            5000);
        EXPECT_TRUE(arrived) << "timed out; received so far: " << received.size() << " bytes";
        return received;
    }

    LoopbackListener listener;
    Peer server{-1};
};

TEST_F(Identification, SentHalfASecondAfterTheLogin) {
    client->process_line("Last login: yesterday");
    EXPECT_EQ(shown(),
              "<debug>[Login detected - sending MIP identification]\n"
              "<white>Last login: yesterday\n");

    std::string by_then;
    // 400 ms is 100 ms short of the delay.
    look_at(milliseconds(400), [&] { by_then = server.take_available(); });
    EXPECT_EQ(by_then, "") << "nothing is written before the half second";

    EXPECT_EQ(receive_until(identification), identification);
    EXPECT_EQ(shown(),
              "<debug>[Login detected - sending MIP identification]\n"
              "<white>Last login: yesterday\n"
              "<debug>[MIP client identification sent]\n");
}

TEST_F(Identification, OncePerConnectionAndAgainAfterAReconnect) {
    client->process_line("Last login: yesterday");
    client->process_line("Welcome back, Rook!");
    std::string by_then;
    // Well after anything the later phrase could have armed.
    look_at(milliseconds(750), [&] { by_then = server.take_available(); });
    EXPECT_EQ(by_then, identification) << "a later login phrase sends nothing more";

    // Replaces `server` with the newly accepted connection, so the bytes read below belong to the
    // second one.
    connect_client();
    EXPECT_FALSE(client->logged_in);
    client->process_line("Rook enters the game.");
    EXPECT_EQ(receive_until(identification), identification);
    const std::string notice = "[Login detected - sending MIP identification]";
    const std::string console = shown();
    // The first and last positions differ if the notice occurs at least twice; with one or none
    // they are equal.
    EXPECT_NE(console.find(notice), console.rfind(notice)) << "one notice per connection";
}

TEST_F(Identification, ConnectionLostMeanwhileSendsAndShowsNothing) {
    client->process_line("Last login: yesterday");
    // Clears the flag while the delayed send is still pending; the socket itself stays open.
    client->connected->store(false);
    std::string by_then;
    look_at(milliseconds(750), [&] { by_then = server.take_available(); });
    EXPECT_EQ(by_then, "");
    EXPECT_EQ(shown().find("[MIP client identification sent]"), std::string::npos);
}

TEST_F(Identification, SentAtOnceWhenAsked) {
    client->send_mip_identification();
    EXPECT_EQ(receive_until(identification), identification);
    EXPECT_EQ(shown(), "<debug>[MIP client identification sent]\n");
    client->send_mip_identification();
    EXPECT_EQ(receive_until(identification), identification) << "it has no memory";
}

TEST_F(Identification, FailedWriteIsReportedWithoutTheSentNotice) {
    // Stops the socket but leaves the connected flag set, so the send is attempted and fails.
    client->socket->stop();
    client->send_mip_identification();
    const std::string console = shown();
    // `rfind` with position 0 matches at the start or not at all, which leaves the error's own
    // wording open.
    EXPECT_EQ(console.rfind("<debug>[Failed to send MIP identification: ", 0), 0u) << console;
    EXPECT_EQ(console.find("[MIP client identification sent]"), std::string::npos);
    EXPECT_TRUE(client->connected->load()) << "the connection state is not changed";
}

}  // namespace
