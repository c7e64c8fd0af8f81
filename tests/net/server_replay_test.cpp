// Scripted servers of three families on loopback, each sending the bytes such
// servers really send: a MUSH's option offers and its Latin-1, a Diku login
// that asks for a password with the echo off and pages with "*** PRESS
// RETURN: " and its pager, and a server that ends its lines with LF CR, its
// prompts with IAC GA and pages with "[Hit Return to continue]". Each script
// runs with its bytes sent whole and again a byte at a time.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

std::string connect_notices(int port) {
    return "<green>Connected to 127.0.0.1:" + std::to_string(port) +
           "\n<cyan>MIP Enhanced Client Ready\n"
           "<debug>[MIP identification will be sent after login]\n";
}

enum class Sending { whole, byte_by_byte };

class ServerReplay : public LinkedClient, public testing::WithParamInterface<Sending> {
  protected:
    void SetUp() override {
        server = connect_client();
        server.send_at_once();
    }

    // Sends as the parameter says: in one piece, or each byte on its own,
    // so that telnet commands, line ends and colour codes arrive cut.
    void play(const std::string& bytes) {
        if (GetParam() == Sending::whole) {
            server.send(bytes);
            return;
        }
        for (const char c : bytes) {
            server.send(std::string(1, c));
        }
    }

    bool shows(const std::string& text) {
        return wait_until([&] { return console_has(text); });
    }

    QLineEdit* entry() const { return find<QLineEdit>("cmd_entry"); }

    bool masked() const { return entry()->echoMode() == QLineEdit::Password; }

    // What the server receives for one command typed and sent.
    std::string send_as_player(const QString& text) {
        type_and_send(text);
        return server_receives(server, static_cast<std::size_t>(text.size()) + 2);
    }

    // Return pressed on the empty entry; what the server then receives.
    std::string press_return_on_the_empty_entry() {
        EXPECT_TRUE(entry()->text().isEmpty());
        QTest::keyClick(entry(), Qt::Key_Return);
        return server_receives(server, 2);
    }

    Peer server{-1};
};

TEST_P(ServerReplay, MushOpeningWithOptionOffersShowsOnlyItsText) {
    play(
        "\xff\xfb\x19\xff\xfd\x19\xff\xfd\x03\xff\xfd\x18\xff\xfd\x1f\xff\xfd\x27\xff\xfb\x2a"
        "\xff\xfd\x2a"
        "Welcome to the Plaza MUSH\r\n"
        "\x1b[1;32mThe Plaza\x1b[0m\r\n");
    ASSERT_TRUE(shows("The Plaza\n"));
    EXPECT_EQ(console(), connect_notices(listener.port()) +
                             "<white>Welcome to the Plaza MUSH\n<green>The Plaza\n");
    EXPECT_FALSE(masked());
    EXPECT_EQ(send_as_player("connect Rook"), "connect Rook\r\n")
        << "the offers were answered or the command was not sent alone";
}

TEST_P(ServerReplay, DikuLoginHidesThePasswordAndShowsEveryQuestion) {
    play(
        "\xff\xfb\x56\xff\xfb\xc9\xff\xfb\x45"
        "Welcome to the realm\r\n"
        "By what name do you wish to be known? ");
    ASSERT_TRUE(shows("known? "));
    EXPECT_FALSE(masked());
    EXPECT_EQ(send_as_player("Rook"), "Rook\r\n");

    play("Password: \xff\xfb\x01");
    ASSERT_TRUE(shows("Password: "));
    ASSERT_TRUE(wait_until([&] { return masked(); }));
    EXPECT_EQ(entry()->accessibleDescription(), "Password, hidden while typed");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(entry())->state().passwordEdit);
    EXPECT_EQ(send_as_player("Secretpw1"), "Secretpw1\r\n");
    EXPECT_EQ(entry()->text(), "");

    play("\xff\xfc\x01\r\n*** PRESS RETURN: ");
    ASSERT_TRUE(shows("PRESS RETURN: "));
    ASSERT_TRUE(wait_until([&] { return !masked(); }));
    EXPECT_EQ(entry()->accessibleDescription(), "");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(entry())->state().passwordEdit);
    EXPECT_EQ(send_as_player("y"), "y\r\n");

    play("Class: ");
    ASSERT_TRUE(shows("Class: "));
    EXPECT_EQ(send_as_player("Mage"), "Mage\r\n");
    play("Welcome to the game, Rook!\r\n");
    ASSERT_TRUE(shows("Rook!\n"));

    EXPECT_EQ(console(), connect_notices(listener.port()) +
                             "<white>Welcome to the realm\n"
                             "By what name do you wish to be known? <cyan>> Rook\n"
                             "<white>Password: \n"
                             "*** PRESS RETURN: <cyan>> y\n"
                             "<white>Class: <cyan>> Mage\n"
                             "<white>Welcome to the game, Rook!\n");
    EXPECT_EQ(text_of("labels.class"), "Class: --") << "a question and its answer read as one";
    EXPECT_EQ(client->command_history, (std::deque<std::string>{"Rook", "y", "Mage"}));
    client->history_up();
    client->history_up();
    client->history_up();
    client->history_up();
    EXPECT_EQ(entry()->text(), "Rook") << "the password came back";
}

// A prompt ended by GA shows at once; the player's echo follows it on its
// line, and a line end the server sends after it ends its line.
TEST_P(ServerReplay, LfCrLinesWithAGoAheadPromptShowTheirPromptAtOnce) {
    play(
        "Welcome, traveller.\n\r"
        "\x1b[1;33mThe Temple\x1b[0m\n\r"
        "\x1b[0;36m<20hp 100m 100mv> \x1b[0m\xff\xf9");
    ASSERT_TRUE(shows("<20hp 100m 100mv> "));
    EXPECT_EQ(send_as_player("look"), "look\r\n");
    play(
        "\n\r\x1b[1;33mThe Temple\x1b[0m\n\r"
        "\x1b[0;36m<19hp 100m 100mv> \x1b[0m\xff\xf9");
    ASSERT_TRUE(shows("<19hp"));
    play(
        "\n\rBob hits you.\n\r"
        "\x1b[0;36m<18hp 100m 100mv> \x1b[0m\xff\xf9");
    ASSERT_TRUE(shows("<18hp"));
    EXPECT_EQ(console(), connect_notices(listener.port()) +
                             "<white>Welcome, traveller.\n"
                             "\r<yellow>The Temple\n"
                             "<white>\r<cyan><20hp 100m 100mv> > look\n"
                             "<white>\r<yellow>The Temple\n"
                             "<white>\r<cyan><19hp 100m 100mv> \n"
                             "<white>\rBob hits you.\n"
                             "\r<cyan><18hp 100m 100mv> ");
    EXPECT_FALSE(masked());
    EXPECT_EQ(client->command_history, (std::deque<std::string>{"look"}));
}

TEST_P(ServerReplay, WhatIsHeldAtTheEndShowsBeforeDisconnectedAndTheMaskEnds) {
    play("Password: \xff\xfb\x01");
    ASSERT_TRUE(wait_until([&] { return masked(); }));
    play("Bye");
    server.close();
    ASSERT_TRUE(shows("Disconnected"));
    EXPECT_TRUE(console().ends_with("<white>Password: Bye\n\n<red>*** Disconnected ***\n"))
        << console();
    EXPECT_FALSE(masked());
    EXPECT_EQ(entry()->accessibleDescription(), "");
}

// A Diku's pagers wait for an empty line: Return on the empty entry sends
// CR LF alone, shows nothing and keeps nothing, and what the server sends
// next starts a line of its own.
TEST_P(ServerReplay, DikuPressReturnAndPagerAreAnsweredByAnEmptyLine) {
    play("\xff\xfc\x01\r\nWelcome to the realm.\r\n\r\n*** PRESS RETURN: ");
    ASSERT_TRUE(shows("*** PRESS RETURN: "));
    EXPECT_EQ(press_return_on_the_empty_entry(), "\r\n");
    play(
        "\r\nWelcome to tbaMUD!\r\n0) Exit from tbaMUD.\r\n1) Enter the game.\r\n\r\n"
        "   Make your choice: ");
    ASSERT_TRUE(shows("Make your choice: "));
    EXPECT_EQ(send_as_player("1"), "1\r\n");
    play(
        "Line one of the help.\r\nLine two of the help.\r\n\r\n"
        "[ Return to continue, (q)uit, (r)efresh, (b)ack, or page number (1/2) ]");
    ASSERT_TRUE(shows("(1/2) ]"));
    EXPECT_EQ(press_return_on_the_empty_entry(), "\r\n");
    play("Line three of the help.\r\n\r\n> ");
    ASSERT_TRUE(shows("three of the help.\n> "));

    EXPECT_EQ(console(),
              connect_notices(listener.port()) +
                  "<white>Welcome to the realm.\n"
                  "*** PRESS RETURN: \n"
                  "Welcome to tbaMUD!\n"
                  "0) Exit from tbaMUD.\n"
                  "1) Enter the game.\n"
                  "   Make your choice: <cyan>> 1\n"
                  "<white>Line one of the help.\n"
                  "Line two of the help.\n"
                  "[ Return to continue, (q)uit, (r)efresh, (b)ack, or page number (1/2) ]\n"
                  "Line three of the help.\n"
                  "> ");
    EXPECT_EQ(client->command_history, std::deque<std::string>{"1"});
}

// ROM ends its pager's line with LF CR; its next page follows the empty line.
TEST_P(ServerReplay, RomHitReturnIsAnsweredByAnEmptyLine) {
    play("\x1b[1;37mThe rules\x1b[0m\n\rRule one: no spamming.\n\r[Hit Return to continue]\n\r");
    ASSERT_TRUE(shows("[Hit Return to continue]\n"));
    EXPECT_EQ(press_return_on_the_empty_entry(), "\r\n");
    play("Rule two: no stealing.\n\r\n\r<20hp 100m 100mv> \xff\xf9");
    ASSERT_TRUE(shows("<20hp 100m 100mv> "));
    EXPECT_EQ(console(), connect_notices(listener.port()) +
                             "<white>The rules\n"
                             "\rRule one: no spamming.\n"
                             "\r[Hit Return to continue]\n"
                             "\rRule two: no stealing.\n"
                             "\r<20hp 100m 100mv> ");
    EXPECT_TRUE(client->command_history.empty());
}

// A MUSH that never agreed on a character set sends Latin-1: its letters
// show, while a packet still reads the ASCII alone. What the player cannot
// send is refused with its reason, and nothing of it reaches the server.
TEST_P(ServerReplay, MushLatin1ShowsAndARefusedCommandSaysWhy) {
    play("Latin: \xe9 \xfc\r\n\x1b[999zAREA:Caf\xe9\x1b[998z\r\n");
    ASSERT_TRUE(shows("Latin: \u00e9 \u00fc\n"));
    ASSERT_TRUE(wait_until([&] { return text_of("area_label") == "Area: Caf"; }));

    type_and_send(QString::fromUtf8("say caf\u00e9"));
    EXPECT_TRUE(console().ends_with(
        "<red>*** Send failed ***\n<debug>[Only ASCII characters can be sent: \u00e9]\n"))
        << console();
    EXPECT_EQ(entry()->text(), QString::fromUtf8("say caf\u00e9"));
    EXPECT_EQ(send_as_player("say cafe"), "say cafe\r\n")
        << "something of the refused line went out";
}

// A reconnect the player asked for ends the old connection without a word;
// a server's close of the new one still says so.
TEST_P(ServerReplay, ReconnectEndsTheOldConnectionSilently) {
    // Held text ending in CR waits for its LF: no quiet spell shows it
    // before the reconnect, however slow the machine.
    play("Welcome to the Plaza MUSH\r\nHalf a li\r");
    ASSERT_TRUE(shows("Welcome to the Plaza MUSH\n"));
    const std::weak_ptr<Connection> old_socket = client->socket;
    Peer old_server = std::exchange(server, connect_client());
    server.send_at_once();
    EXPECT_TRUE(old_server.sees_end_of_stream());
    ASSERT_TRUE(wait_until([&] { return old_socket.expired() && client->message_queue->empty(); }));
    play("The Plaza\r\n");
    ASSERT_TRUE(shows("The Plaza\n"));
    EXPECT_EQ(text_of("conn_status"), "Connected");
    server.close();
    ASSERT_TRUE(shows("Disconnected"));
    EXPECT_EQ(console(), connect_notices(listener.port()) + "<white>Welcome to the Plaza MUSH\n" +
                             connect_notices(listener.port()) +
                             "<white>Half a li\nThe Plaza\n\n<red>*** Disconnected ***\n");
}

INSTANTIATE_TEST_SUITE_P(Replay, ServerReplay,
                         testing::Values(Sending::whole, Sending::byte_by_byte),
                         [](const testing::TestParamInfo<Sending>& info) {
                             return info.param == Sending::whole ? "whole" : "byte_by_byte";
                         });

}  // namespace
