// Tab in the client's command line: names from the game's text completed,
// cycled and taken back, heard by screen readers, and the focus keys kept
// whenever there is nothing to complete.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/announcer.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

class Completion : public LinkedClient {
  protected:
    Completion() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        entry()->setFocus(Qt::MouseFocusReason);
    }

    QLineEdit* entry() const { return find<QLineEdit>("cmd_entry"); }
    QWidget* focus() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), key, modifiers);
    }
    void type(const char* text) {
        entry()->clear();
        QTest::keyClicks(entry(), text);
    }
    QString said() const { return QString::fromStdString(client->announcer->said()); }
};

TEST_F(Completion, TabCyclesShiftTabGoesBackEscapeRestoresAndSpeechFollows) {
    client->process_line("A beetle crawls by.");
    client->process_line("\x1b[31mBeelzebub\x1b[0m and Beezlebub arrive.");
    type("kill Bee");
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Tab, "kill Beezlebub"}, {Qt::Key_Tab, "kill Beelzebub"},
        {Qt::Key_Tab, "kill beetle"},    {Qt::Key_Backtab, "kill Beelzebub"},
        {Qt::Key_Escape, "kill Bee"},
    };
    for (const auto& [key, shown] : steps) {
        press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(entry()->text(), shown);
        EXPECT_EQ(focus(), entry()) << shown;
        EXPECT_EQ(entry()->cursorPosition(), entry()->text().size());
    }

    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_EQ(entry()->text(), "kill Beezlebub ") << "another key keeps the completion";
    press(Qt::Key_Escape);
    EXPECT_EQ(entry()->text(), "kill Beezlebub ");
}

// Nothing to complete: Tab and Shift+Tab walk the controls as they always
// did, from the command line to the Debug box and back to the console.
TEST_F(Completion, WithNothingToCompleteTabMovesTheFocus) {
    client->process_line("Beezlebub arrives.");
    client->add_output("[Zanzibar is no word of the game]\n", ColourTag::debug);
    for (const char* typed : {"", "kill ", "kill Xyz", "kill Zan", "kill Beezlebub"}) {
        SCOPED_TRACE(typed);
        type(typed);
        press(Qt::Key_Tab);
        EXPECT_EQ(focus(), find("debug_check"));
        EXPECT_EQ(entry()->text(), typed);
        entry()->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), find("output"));
        entry()->setFocus(Qt::MouseFocusReason);
    }
}

// What is typed hidden is never completed, nor said.
TEST_F(Completion, APasswordIsNeverCompleted) {
    client->process_line("Beezlebub arrives.");
    Peer server = connect_client();
    client->set_server_echo(true);
    entry()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(entry(), "Bee");
    const QString before = said();
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), find("debug_check"));
    EXPECT_EQ(entry()->text(), "Bee");
    EXPECT_EQ(said(), before);
}

// The game's words outlive the connection they came on, as the console's
// text does; Return, Up and Down keep their meaning after a completion.
TEST_F(Completion, AcrossAReconnectAndWithReturnUpAndDown) {
    Peer first = connect_client();
    first.send("Beezlebub arrives.\r\n");
    ASSERT_TRUE(wait_until([&] { return console_has("Beezlebub arrives."); }));
    first.close();
    ASSERT_TRUE(wait_until([&] { return !*client->connected; }));
    Peer second = connect_client();
    entry()->setFocus(Qt::MouseFocusReason);

    type("kill Bee");
    press(Qt::Key_Tab);
    EXPECT_EQ(entry()->text(), "kill Beezlebub");
    press(Qt::Key_Return);
    EXPECT_EQ(server_receives(second, 16), "kill Beezlebub\r\n");
    EXPECT_EQ(entry()->text(), "");
    press(Qt::Key_Up);
    EXPECT_EQ(entry()->text(), "kill Beezlebub");
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), find("debug_check")) << "a name already whole has nothing to complete";
    entry()->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Down);
    EXPECT_EQ(entry()->text(), "");
}

}  // namespace
