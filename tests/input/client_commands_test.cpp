#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/game_speech.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

const std::string identification = "\x1b[997mMIP_CLIENT\x1b[996m\r\nmip_enable\r\n";

class Commands : public LinkedClient {
  protected:
    QLineEdit* entry() const { return find<QLineEdit>("cmd_entry"); }
    // The console after the connect notices (whose debug style goes on
    // without a new tag into any debug text that follows them).
    std::string console_after_connect() const {
        const std::string all = console();
        const std::string notice = "[MIP identification will be sent after login]\n";
        const auto at = all.find(notice);
        return at == std::string::npos ? all : all.substr(at + notice.size());
    }
};

TEST_F(Commands, SentCommandReachesTheServerAndIsEchoed) {
    Peer server = connect_client();
    type_and_send("look");
    EXPECT_EQ(server_receives(server, 6), "look\r\n");
    EXPECT_EQ(console_after_connect(), "<cyan>> look\n");
    EXPECT_EQ(entry()->text(), "");
    EXPECT_TRUE(entry()->hasFocus());
    EXPECT_EQ(client->command_history, std::deque<std::string>{"look"});
    EXPECT_EQ(client->history_index, 1);
}

// An empty line is what a pager's "press return" waits for: it goes out,
// unshown and unkept; blanks are a command like any other.
TEST_F(Commands, AnEmptyLineIsSentUnshownAndBlanksAreSentAndShown) {
    Peer server = connect_client();
    type_and_send("look");
    type_and_send("");
    type_and_send("   ");
    EXPECT_EQ(server_receives(server, 13), "look\r\n\r\n   \r\n");
    EXPECT_EQ(console_after_connect(), "<cyan>> look\n>    \n");
    EXPECT_EQ(client->command_history, (std::deque<std::string>{"look", "   "}));
    EXPECT_TRUE(entry()->hasFocus());
}

TEST_F(Commands, NonAsciiTextFailsSaysWhyAndStaysInTheEntry) {
    // As a screen reader listens.
    client->game_speech->accessibility_events = [](QAccessibleEvent& /*event*/) {};
    Peer server = connect_client();
    type_and_send(QString::fromUtf8("say caf\u00e9"));
    EXPECT_EQ(console_after_connect(),
              "<red>*** Send failed ***\n"
              "<debug>[Only ASCII characters can be sent: \u00e9]\n");
    EXPECT_TRUE(wait_until([&] {
        return client->game_speech->said() ==
               QString::fromUtf8("Send failed. Only ASCII characters can be sent: \u00e9");
    })) << client->game_speech->said().toStdString();
    EXPECT_EQ(entry()->text(), QString::fromUtf8("say caf\u00e9"));
    EXPECT_TRUE(client->command_history.empty());
    // The next command is the first thing on the wire.
    type_and_send("look");
    EXPECT_EQ(server_receives(server, 6), "look\r\n");
}

// While the server echoes, what is typed is a password: sent as typed, even
// a client word, and neither shown nor kept; what was typed hidden and not
// sent is dropped when the echo comes back, not shown.
TEST_F(Commands, WhileTheServerEchoesAPasswordIsSentUnseenAndUnkept) {
    Peer server = connect_client();
    type_and_send("look");
    client->set_server_echo(true);
    EXPECT_EQ(entry()->echoMode(), QLineEdit::Password);
    type_and_send("mip");
    EXPECT_EQ(server_receives(server, 11), "look\r\nmip\r\n");
    EXPECT_EQ(console_after_connect(), "<cyan>> look\n");
    EXPECT_EQ(entry()->text(), "");
    EXPECT_EQ(client->command_history, std::deque<std::string>{"look"});
    EXPECT_EQ(client->history_index, 1);
    entry()->setText("half typed");
    client->set_server_echo(false);
    EXPECT_EQ(entry()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(entry()->text(), "");
}

TEST_F(Commands, ClientWordsSendTheIdentificationInstead) {
    Peer server = connect_client();
    for (const char* word : {"MIP", "Enable MIP", "mip_enable"}) {
        type_and_send(word);
        EXPECT_EQ(server_receives(server, identification.size()), identification) << word;
        EXPECT_EQ(entry()->text(), "") << word;
    }
    EXPECT_EQ(console_after_connect(),
              "[MIP client identification sent]\n"
              "[MIP client identification sent]\n"
              "[MIP client identification sent]\n");
    EXPECT_TRUE(client->command_history.empty());
}

TEST_F(Commands, NothingIsSentWhileDisconnectedAndScreenReadersAreTold) {
    client->game_speech->accessibility_events = [](QAccessibleEvent& /*event*/) {};
    for (const char* typed : {"look", "mip", ""}) {
        type_and_send(typed);
        EXPECT_EQ(entry()->text(), typed);
    }
    EXPECT_EQ(console(), "<red>*** Not connected ***\n*** Not connected ***\n")
        << "an empty line said something";
    EXPECT_TRUE(wait_until([&] { return client->game_speech->said().endsWith("Not connected"); }))
        << client->game_speech->said().toStdString();
}

TEST_F(Commands, UpAndDownKeysWalkTheHistoryAfterTheConnectionEnds) {
    Peer server = connect_client();
    for (const char* command : {"a", "b", "c"}) {
        type_and_send(command);
    }
    server.close();
    ASSERT_TRUE(wait_until([&] { return !*client->connected; }));

    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Up, "c"},   {Qt::Key_Up, "b"},   {Qt::Key_Up, "a"},  {Qt::Key_Up, "a"},
        {Qt::Key_Down, "b"}, {Qt::Key_Down, "c"}, {Qt::Key_Down, ""}, {Qt::Key_Down, ""},
    };
    for (const auto& [key, shown] : steps) {
        QTest::keyClick(entry(), key);
        EXPECT_EQ(entry()->text(), shown);
    }
}

TEST_F(Commands, ReturnKeySends) {
    Peer server = connect_client();
    QTest::keyClicks(entry(), "score");
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_EQ(server_receives(server, 7), "score\r\n");
}

}  // namespace
