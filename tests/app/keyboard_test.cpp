// The window without the mouse: typing goes to the command line from the
// console and the top bar's controls, Tab walks the controls, F5 connects,
// and the console's zoom keys work wherever the focus is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/console/console_view.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

class Keyboard : public LinkedClient {
  protected:
    Keyboard() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QLineEdit* entry() const { return find<QLineEdit>("cmd_entry"); }
    ConsoleView* console() const { return find<ConsoleView>("output"); }

    // Gives `name` the focus as a click would.
    QWidget* focus_on(const char* name) const {
        QWidget* widget = find(name);
        widget->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), widget);
        return widget;
    }

    double console_size() const { return console()->styles().point_size(); }
};

// Where the focus can be when the player starts typing.
const char* const typing_places[] = {"output", "debug_check", "reconnect_btn"};

TEST_F(Keyboard, TypingWhereverTheFocusIsGoesToTheCommandLineAndReturnSendsIt) {
    Peer server = connect_client();
    for (const char* place : typing_places) {
        SCOPED_TRACE(place);
        QWidget* widget = focus_on(place);
        QTest::keyClicks(widget, "Look");
        EXPECT_EQ(QApplication::focusWidget(), entry()) << "the command line takes the focus";
        EXPECT_EQ(entry()->text(), "Look");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(server_receives(server, 6), "Look\r\n");
    }
    EXPECT_FALSE(find<QCheckBox>("debug_check")->isChecked()) << "typing ticked the box";
    EXPECT_EQ(client->command_history.size(), std::size(typing_places));
}

TEST_F(Keyboard, TypedTextJoinsWhatTheCommandLineHolds) {
    entry()->setText("say hel");
    QTest::keyClicks(focus_on("output"), "lo, world! 42");
    EXPECT_EQ(entry()->text(), "say hello, world! 42");
}

// Keys that act where they are pressed stay there.
TEST_F(Keyboard, KeysThatAreNotTextStayWithTheFocus) {
    const struct {
        const char* name;
        const char* place;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"ctrl_letter_in_console", "output", Qt::Key_A, Qt::ControlModifier},
        {"alt_letter_on_button", "reconnect_btn", Qt::Key_X, Qt::AltModifier},
        {"page_up_in_console", "output", Qt::Key_PageUp, Qt::NoModifier},
        {"backspace_in_console", "output", Qt::Key_Backspace, Qt::NoModifier},
        {"escape_on_debug_box", "debug_check", Qt::Key_Escape, Qt::NoModifier},
    };
    entry()->setText("kept");
    for (const auto& key : keys) {
        QWidget* widget = focus_on(key.place);
        QTest::keyClick(widget, key.key, key.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), widget) << key.name;
        EXPECT_EQ(entry()->text(), "kept") << key.name;
    }
}

TEST_F(Keyboard, SpaceStillPressesTheButtonAndTicksTheBox) {
    QTest::keyClick(focus_on("debug_check"), Qt::Key_Space);
    EXPECT_TRUE(client->debug_mode);
    QSignalSpy pressed(find<QPushButton>("reconnect_btn"), &QPushButton::clicked);
    QTest::keyClick(focus_on("reconnect_btn"), Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(entry()->text().isEmpty());
    wait_until([&] { return !client->link.connecting(); });
}

TEST_F(Keyboard, CtrlCInTheConsoleStillCopies) {
    client->add_output("You see an orc.\n");
    console()->select_all();
    QApplication::clipboard()->clear();
    QTest::keyClick(focus_on("output"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "You see an orc.\n");
    EXPECT_TRUE(entry()->text().isEmpty());
}

TEST_F(Keyboard, TabWalksTheControlsInOrder) {
    const char* const order[] = {"debug_check", "reconnect_btn", "output", "cmd_entry"};
    focus_on(order[0]);
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        const char* expected = order[i % std::size(order)];
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), find(expected)) << "Tab number " << i;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), find("cmd_entry"));
}

// The button's text changes at the first connect; F5 must still press it
// after a connect, a drop and a reconnect, the case where it matters.
TEST_F(Keyboard, F5PressesTheConnectButtonBeforeAndAfterEveryConnect) {
    auto* button = find<QPushButton>("reconnect_btn");
    EXPECT_TRUE(button->toolTip().contains("(F5)")) << button->toolTip().toStdString();
    EXPECT_EQ(button->text(), "Connect to Tressil") << "the key is not in the button's text";
    QSignalSpy pressed(button, &QPushButton::clicked);
    const auto press_f5 = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto before = pressed.count();
        QTest::keyClick(focus_on("cmd_entry"), Qt::Key_F5);
        EXPECT_TRUE(wait_until([&] { return pressed.count() == before + 1; }));
        // The button's own action runs: a connect to the game, which ends
        // one way or the other.
        EXPECT_TRUE(wait_until([&] { return !client->link.connecting(); }));
    };
    press_f5("on a fresh window");
    {
        Peer server = connect_client();
        ASSERT_EQ(button->text(), "Reconnect");
        server.close();
        ASSERT_TRUE(wait_until([&] { return text_of("conn_status") == "Disconnected"; }));
    }
    press_f5("after a drop");
    Peer server = connect_client();
    press_f5("after a reconnect");
}

// The focus is almost always on the command line: the page keys scroll the
// console from there, with or without Shift, while Up and Down stay the
// history.
TEST_F(Keyboard, PageKeysOnTheCommandLineScrollTheConsole) {
    for (int i = 0; i < 300; ++i) {
        client->add_output("line " + std::to_string(i) + "\n");
    }
    client->command_history = {"look"};
    client->history_index = 1;
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "alone" : "with Shift");
        QTest::keyClick(focus_on("cmd_entry"), Qt::Key_PageUp, modifiers);
        ASSERT_TRUE(console()->is_split()) << "the console did not scroll up";
        EXPECT_EQ(QApplication::focusWidget(), entry());
        // The split's upper pane is shorter than the whole view, so its
        // pages are too: a few bring it back to the bottom.
        const RowPosition read_back = console()->reading_top();
        QTest::keyClick(entry(), Qt::Key_PageDown, modifiers);
        EXPECT_TRUE(!console()->is_split() || read_back < console()->reading_top());
        for (int i = 0; i < 10 && console()->is_split(); ++i) {
            QTest::keyClick(entry(), Qt::Key_PageDown, modifiers);
        }
        EXPECT_FALSE(console()->is_split()) << "the console did not come back down";
    }
    QTest::keyClick(entry(), Qt::Key_Up);
    EXPECT_EQ(entry()->text(), "look");
    EXPECT_FALSE(console()->is_split());
}

TEST_F(Keyboard, ZoomKeysWorkWhereverTheFocusIs) {
    for (const char* place : {"cmd_entry", "output", "debug_check", "reconnect_btn"}) {
        SCOPED_TRACE(place);
        QWidget* widget = focus_on(place);
        QTest::keyClick(widget, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(console_size(), 11);
        QTest::keyClick(widget, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(console_size(), 9);
        QTest::keyClick(widget, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(console_size(), 10);
        EXPECT_TRUE(entry()->text().isEmpty()) << "a zoom key typed text";
    }
}

}  // namespace
