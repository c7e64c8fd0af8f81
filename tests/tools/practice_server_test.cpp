// The practice server binary itself, over real sockets on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/recogniser_table.h"
#include "tools/practice_text.h"
#include "tools/server_process.h"
#include "tools/test_client.h"

namespace {

using practice_text::clean;
using practice_text::has_login_line;
using practice_text::packet_fields;
using practice_text::packet_start;
using practice_text::tail;

// The tests send this line and then mip_enable before they expect any packets.
const std::string identification = "\x1b[997mMIP_CLIENT\x1b[996m\r\n";
const std::string name_prompt = "By what name are you known? > ";
// Waiting for this prompt works only while HP and SP stand at 60 and 40; a test that changes them
// needs another marker.
const std::string fresh_prompt = "HP: 60/60 SP: 40/40 > ";

// Gives each test a server process of its own, since gtest builds a new fixture for every TEST_F.
// Suites that need other options derive from it and pass them to the constructor.
class PracticeServer : public testing::Test {
  protected:
    explicit PracticeServer(std::vector<std::string> options = {})
        : server(with_any_port(std::move(options))) {}

    // Port 0 lets the system pick a free port, so servers running side by side do not collide. The
    // number is then read from the server's first printed line.
    static std::vector<std::string> with_any_port(std::vector<std::string> options) {
        options.insert(options.end(), {"--port", "0"});
        return options;
    }

    // port() blocks until the server prints its first line or exits, so the test body starts only
    // once there is a port to connect to.
    void SetUp() override { ASSERT_GT(server.port(), 0) << "the server did not start"; }

    // Connects, answers the name prompt and returns what came up to the
    // first game prompt, nothing when that did not come.
    static std::optional<std::string> log_in(TestClient& client, const std::string& name) {
        if (!client.connected() || !client.read_until(name_prompt)) {
            return std::nullopt;
        }
        client.send(name + "\r\n");
        auto welcome = client.read_until(fresh_prompt);
        // A failure here marks the test as failed but still returns the text, so a caller that
        // checks only the result carries on.
        EXPECT_TRUE(welcome && has_login_line(*welcome)) << client.unread();
        return welcome;
    }

    ServerProcess server;
};

TEST_F(PracticeServer, PlaysTheGameAsTheClientSeesIt) {
    TestClient client(server.port());
    ASSERT_TRUE(client.connected());
    // Reads to the short marker, not to the full prompt, so that a different prompt shows up in
    // the comparison below and not as a failed read.
    const auto greeting = client.read_until("> ");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(tail(*greeting), name_prompt) << "a prompt without a line end";

    client.send("Rook\r\n");
    const auto logged_in = client.read_until(fresh_prompt);
    ASSERT_TRUE(logged_in) << client.unread();
    EXPECT_TRUE(has_login_line(*logged_in));
    // No packets may come before the client has asked for them.
    EXPECT_EQ(logged_in->find(packet_start), std::string::npos);

    client.send(identification);
    client.send("mip_enable\r\n");
    // The marker runs on to the CR LF because packet_fields looks at complete lines only; stopping
    // at the 0 would lose the packet that this field closes.
    const auto status = client.read_until("COMBATBRIEF:0\x1b[998z\r\n");
    ASSERT_TRUE(status) << client.unread();
    const auto fields = packet_fields(*status);
    EXPECT_EQ(fields.at("ROOM"), "Town Square");
    EXPECT_EQ(fields.at("HEALAMOUNT"), "25");
    // The map keeps one entry per key, so this counts distinct fields over all the packets read,
    // not packets.
    EXPECT_EQ(fields.size(), 26U);

    client.send("score\r\n");
    const auto score = client.read_until(fresh_prompt);
    ASSERT_TRUE(score) << client.unread();
    EXPECT_NE(clean(*score).find("Level: (1)"), std::string::npos);
    EXPECT_EQ(packet_fields(*score).at("HP"), "60");

    client.send("quit\r\n");
    const auto goodbye = client.read_to_end();
    ASSERT_TRUE(goodbye) << "quit closes the connection";
    EXPECT_NE(goodbye->find("Goodbye, Rook. Come back soon!"), std::string::npos);
}

TEST_F(PracticeServer, BadInputAndAbruptDisconnectsDoNotStopIt) {
    {
        TestClient rude(server.port());
        ASSERT_TRUE(rude.read_until(name_prompt));
        std::string every_byte;  // but the line end
        // Builds 255 bytes, CR included. LF is left out because it would end the line early and
        // give the server two names.
        for (int byte = 0; byte < 256; ++byte) {
            if (byte != '\n') {
                every_byte += static_cast<char>(byte);
            }
        }
        rude.send(every_byte + "\r\n");
        ASSERT_TRUE(rude.read_until(name_prompt)) << "a bad name is asked again";
        rude.send(std::string(std::size_t{200} * 1024, 'x') + "\r\n");
        const auto refused = rude.read_until(name_prompt);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->find("That line is too long."), std::string::npos);
        // Three lines in one send: the name logs in, the stray bytes draw "Huh?" and look shows
        // the room. The reads below follow that order, since each continues where the last one
        // stopped.
        rude.send("Rook\r\n\xff\xfe\x1b[999z\x1b[998z\r\nlook\r\n");
        ASSERT_TRUE(rude.read_until("Huh?"));
        ASSERT_TRUE(rude.read_until("You are in:"));
        // The connection drops in the middle of a line, and the next client leaves without reading
        // its greeting. A normal login afterwards shows that the server survived both.
        rude.send("half a comm");
        rude.abort();
    }
    {
        TestClient vanishing(server.port());
        ASSERT_TRUE(vanishing.connected());
        vanishing.abort();
    }
    TestClient next(server.port());
    EXPECT_TRUE(log_in(next, "Kestrel"));
    EXPECT_TRUE(server.running());
}

TEST_F(PracticeServer, ServesTwoClientsAtOnce) {
    TestClient rook(server.port());
    TestClient bob(server.port());
    ASSERT_TRUE(rook.read_until(name_prompt));
    ASSERT_TRUE(bob.read_until(name_prompt));
    rook.send("Rook\r\n");
    bob.send("Bob\r\n");
    // Bob is read first although Rook wrote first; each has his own connection, so Rook's reply
    // simply waits.
    const auto bob_in = bob.read_until(fresh_prompt);
    const auto rook_in = rook.read_until(fresh_prompt);
    ASSERT_TRUE(bob_in && rook_in);
    EXPECT_TRUE(has_login_line(*bob_in));
    EXPECT_TRUE(has_login_line(*rook_in));

    // The two walk different ways, so a reply sent to the wrong client or a shared position would
    // show in the room names.
    rook.send("s\r\n");
    bob.send("w\r\n");
    const auto bob_walked = bob.read_until(fresh_prompt);
    const auto rook_walked = rook.read_until(fresh_prompt);
    ASSERT_TRUE(bob_walked && rook_walked);
    EXPECT_NE(clean(*bob_walked).find("You are in: Forest Edge"), std::string::npos);
    EXPECT_NE(clean(*rook_walked).find("You are in: Arena Gate"), std::string::npos);

    rook.send("quit\r\n");
    ASSERT_TRUE(rook.read_to_end());
    bob.send("look\r\n");
    const auto still_there = bob.read_until(fresh_prompt);
    ASSERT_TRUE(still_there);
    EXPECT_NE(clean(*still_there).find("You are in: Forest Edge"), std::string::npos);
}

TEST_F(PracticeServer, WelcomesANameBackOnlyAfterItsFirstLogin) {
    {
        TestClient first(server.port());
        const auto welcome = log_in(first, "Rook");
        ASSERT_TRUE(welcome);
        EXPECT_EQ(welcome->find("Welcome back"), std::string::npos);
        first.send("quit\r\n");
        // Waiting for the close makes sure the first session is over before the same name logs in
        // again.
        ASSERT_TRUE(first.read_to_end());
    }
    TestClient again(server.port());
    const auto welcome = log_in(again, "Rook");
    ASSERT_TRUE(welcome);
    EXPECT_NE(welcome->find("Welcome back, Rook!"), std::string::npos);
}

TEST_F(PracticeServer, StopsCleanlyOnSigtermAndTellsItsPlayers) {
    TestClient client(server.port());
    ASSERT_TRUE(log_in(client, "Rook"));
    EXPECT_EQ(server.stop(SIGTERM), 0);
    // The process has already exited here; the farewell is read from what reached the client's
    // socket before that.
    const auto last_words = client.read_to_end();
    ASSERT_TRUE(last_words);
    EXPECT_NE(last_words->find("The practice server is shutting down."), std::string::npos);
    // SetUp consumed the line with the port, so this is the next one the server printed.
    EXPECT_EQ(server.next_line(), "Practice server stopped.");
}

TEST_F(PracticeServer, StopsOnSigintWithNobodyConnected) {
    // Zero means the server handled the signal and exited by itself; dying from SIGINT would give
    // 128 + 2 = 130.
    EXPECT_EQ(server.stop(SIGINT), 0);
}

TEST_F(PracticeServer, APortInUseIsReportedNotServed) {
    ServerProcess second({"--port", std::to_string(server.port())});
    EXPECT_EQ(second.port(), 0);
    // stop(0) sends no signal and waits for the process to exit unaided. One that went on running
    // would be killed after ten seconds and give -1.
    EXPECT_EQ(second.stop(0), 1);
}

// A plain TEST, because the fixture's SetUp would fail on a server that never prints a port.
TEST(PracticeServerOptions, ABadOptionIsRefusedWithAnExitStatusOfTwo) {
    ServerProcess server({"--port", "many"});
    EXPECT_EQ(server.stop(0), 2);
}

// A period of one second in place of the default 120 brings a war within the time a test can wait.
class ShortWars : public PracticeServer {
  protected:
    ShortWars() : PracticeServer({"--war-period", "1"}) {}
};

TEST_F(ShortWars, AreAnnouncedOnTheTimer) {
    TestClient client(server.port());
    ASSERT_TRUE(log_in(client, "Rook"));
    client.send(identification);
    client.send("mip_enable\r\n");
    const auto begun = client.read_until("WAR HAS BEGUN!");
    ASSERT_TRUE(begun) << client.unread();
    const auto won = client.read_until("wins the war!");
    ASSERT_TRUE(won) << client.unread();
    // Reads on to the prompt after the win, so the packet lines before it are complete. If
    // WARSTATUS comes more than once in that stretch, the last value counts.
    const auto after = client.read_until("> ");
    ASSERT_TRUE(after);
    EXPECT_EQ(packet_fields(*after).at("WARSTATUS"), "Peace");
}

class Flood : public PracticeServer {
  protected:
    Flood() : PracticeServer({"--flood", "5000"}) {}
};

TEST_F(Flood, SendsItsLinesToEachClientThenCloses) {
    // The second client must get the full 5000 lines too, so the count is per connection. Neither
    // sends anything: the flood starts without a login.
    for (int client_number = 0; client_number < 2; ++client_number) {
        TestClient client(server.port());
        ASSERT_TRUE(client.connected());
        const auto flood = client.read_to_end();
        ASSERT_TRUE(flood);
        EXPECT_EQ(std::count(flood->begin(), flood->end(), '\n'), 5000);
    }
}

}  // namespace
