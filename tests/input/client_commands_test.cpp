#include <gtest/gtest.h>
#include <sys/ioctl.h>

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
        // If the notice is missing the whole console is returned, so a failed comparison shows
        // what was really there.
        const std::string all = console();
        const std::string notice = "[MIP identification will be sent after login]\n";
        const auto at = all.find(notice);
        return at == std::string::npos ? all : all.substr(at + notice.size());
    }

    // Until the client's reader has received all the server sent, which it
    // holds when it ends without a line end.
    void wait_until_received() {
        ASSERT_TRUE(wait_until([&] {
            int unread = 0;
            ::ioctl(client->socket->descriptor(), FIONREAD, &unread);
            return unread == 0 && client->socket->text_pending();
        }));
    }
};

// The server asks a question without a line end; the player answers before
// its quiet spell is over, as at a login known by heart. The question is
// shown first, the echo on its line, and the server's reply on a line of its
// own, read by the recognisers alone.
struct AnswerCase {
    const char* name;
    std::string question;
    QString answer;
    std::string reply;
    std::string shown;  // the console after the connect notices
    // The question asks for a password: the server echoes what is typed.
    bool password = false;
};

void PrintTo(const AnswerCase& row, std::ostream* out) {
    *out << row.name;
}

class Answers : public Commands, public testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, QuestionEchoAndReplyKeepTheirOrderAndTheirLines) {
    const AnswerCase& row = GetParam();
    Peer server = connect_client();
    server.send(row.question);
    wait_until_received();
    ASSERT_TRUE(wait_until([&] { return client->server_echoes == row.password; }));
    type_and_send(row.answer);
    const std::string sent = row.answer.toStdString() + "\r\n";
    ASSERT_EQ(server_receives(server, sent.size()), sent);
    server.send(row.reply);
    ASSERT_TRUE(wait_until([&] { return console_after_connect() == row.shown; }))
        << console_after_connect();
    EXPECT_EQ(client->labels.at("class")->text(), "Class: --")
        << "a recogniser read the question and the reply as one line";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Answers,
    testing::Values(AnswerCase{"reply_line", "Class: ", "Mage", "      Welcome to the game\r\n",
                               "<white>Class: <cyan>> Mage\n<white>      Welcome to the game\n"},
                    AnswerCase{"reply_question", "By what name do you wish to be known? ", "Brin",
                               "Did I get that right, Brin (Y/N)? ",
                               "<white>By what name do you wish to be known? <cyan>> Brin\n"
                               "<white>Did I get that right, Brin (Y/N)? "},
                    AnswerCase{"password_then_reply", "Password: \xff\xfb\x01", "secret",
                               "\xff\xfc\x01\r\nYou stand in the hall.\r\n",
                               "<white>Password: \nYou stand in the hall.\n", true}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(Commands, SentCommandReachesTheServerAndIsEchoed) {
    Peer server = connect_client();
    type_and_send("look");
    EXPECT_EQ(server_receives(server, 6), "look\r\n");
    EXPECT_EQ(console_after_connect(), "<cyan>> look\n");
    EXPECT_EQ(entry()->text(), "");
    EXPECT_TRUE(entry()->hasFocus());
    EXPECT_EQ(client->command_history, std::deque<std::string>{"look"});
    // The index stands one past the newest command, so that the first Up key reaches "look".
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
    // Both commands arrive in one stream: 6 bytes for "look" and 5 for "mip", each with its line
    // end. The client word is not replaced by the identification here.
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

// The words are caught before the ordinary send: the server gets the identification, and the word
// itself is neither echoed nor kept in the history.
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
    // The server closes first, and the test waits until the client has noticed, to show that the
    // history does not depend on a connection.
    server.close();
    ASSERT_TRUE(wait_until([&] { return !*client->connected; }));

    // With three commands the index starts at 3. Up moves it to 2, 1 and 0 and then stays on "a";
    // Down goes back to 3, where the entry is empty, and stays there.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Up, "c"},   {Qt::Key_Up, "b"},   {Qt::Key_Up, "a"},  {Qt::Key_Up, "a"},
        {Qt::Key_Down, "b"}, {Qt::Key_Down, "c"}, {Qt::Key_Down, ""}, {Qt::Key_Down, ""},
    };
    for (const auto& [key, shown] : steps) {
        QTest::keyClick(entry(), key);
        EXPECT_EQ(entry()->text(), shown);
    }
}

// Uses real key events in place of type_and_send, so the entry's own handling of Return is what
// sends the line.
TEST_F(Commands, ReturnKeySends) {
    Peer server = connect_client();
    QTest::keyClicks(entry(), "score");
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_EQ(server_receives(server, 7), "score\r\n");
}

}  // namespace
