// The window without the mouse: typing goes to the command line from the
// console, the top bar's controls and a fresh window where nothing has the
// focus, Tab walks the controls, F5 connects (twice while connected), and
// the console's zoom keys work wherever the focus is.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/console/console_view.h"
#include "app/game_speech.h"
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

// The button's text changes at the first connect; F5 must still connect
// after a connect, a drop and a reconnect, the case where it matters.
TEST_F(Keyboard, F5ConnectsBeforeAndAfterEveryConnect) {
    auto* button = find<QPushButton>("reconnect_btn");
    EXPECT_TRUE(button->toolTip().contains("(F5)")) << button->toolTip().toStdString();
    EXPECT_EQ(button->text(), "Connect to Tressil") << "the key is not in the button's text";
    const auto press_f5 = [&](const char* when, int presses) {
        SCOPED_TRACE(when);
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(focus_on("cmd_entry"), Qt::Key_F5);
        }
        // A connect to the game starts at once and ends one way or the other.
        EXPECT_TRUE(client->link.connecting());
        EXPECT_TRUE(wait_until([&] { return !client->link.connecting(); }));
    };
    press_f5("on a fresh window", 1);
    {
        Peer server = connect_client();
        ASSERT_EQ(button->text(), "Reconnect");
        server.close();
        ASSERT_TRUE(wait_until([&] { return text_of("conn_status") == "Disconnected"; }));
    }
    press_f5("after a drop", 1);
    Peer server = connect_client();
    press_f5("after a reconnect, pressed twice", 2);
}

// Nothing has the focus when the window opens; what the player types then
// goes to the command line, and the window's shortcuts keep their meaning.
TEST_F(Keyboard, KeysOnAFreshWindowWithNothingFocused) {
    ASSERT_EQ(QApplication::focusWidget(), window.get()) << "a control has the focus";
    for (const char c : std::string("say hi")) {
        QTest::keyClick(window->windowHandle(), c);
    }
    EXPECT_EQ(entry()->text(), "say hi");
    EXPECT_EQ(QApplication::focusWidget(), entry()) << "the command line did not take the focus";

    window->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find("find_bar")->isVisible()) << "Ctrl+F opened nothing";
    window->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_F5);
    EXPECT_TRUE(client->link.connecting()) << "F5 connected nothing";
    EXPECT_EQ(entry()->text(), "say hi") << "a shortcut typed text";
    wait_until([&] { return !client->link.connecting(); });
}

// F5 while connected: the first press only asks, a second within two
// seconds reconnects; not connected, one press connects. The presses come
// at the times given, on the client's clock.
struct F5Case {
    const char* name;
    bool connected;
    std::vector<std::chrono::milliseconds> presses;
    bool reconnects;
    int notices;
};

class F5Presses : public Keyboard, public testing::WithParamInterface<F5Case> {};

TEST_P(F5Presses, ReconnectOnlyWhenConfirmed) {
    const F5Case& row = GetParam();
    std::chrono::steady_clock::time_point now{};
    client->key_clock = [&now] { return now; };
    // As a screen reader listens: everything said, in order.
    GameSpeech& speech = *client->game_speech;
    std::vector<QString> heard;
    speech.accessibility_events = [&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::ObjectShow) {
            heard.push_back(speech.said());
        }
    };
    std::optional<Peer> server;
    if (row.connected) {
        server.emplace(connect_client());
    }
    const std::string before = LinkedClient::console();
    for (const auto at : row.presses) {
        now = std::chrono::steady_clock::time_point{} + at;
        QTest::keyClick(focus_on("cmd_entry"), Qt::Key_F5);
    }
    EXPECT_EQ(client->link.connecting(), row.reconnects);
    // Only disconnected presses are none: then the console is empty, and
    // otherwise the notices go on in the style of the connect's own grey one.
    std::string notices;
    for (int i = 0; i < row.notices; ++i) {
        notices += "[Press F5 again to reconnect]\n";
    }
    EXPECT_EQ(LinkedClient::console(), before + notices);
    // Checked before the event loop runs again: a reconnect's own outcome
    // (its dialog, should it fail) is handed over only then.
    EXPECT_TRUE(dialogs.empty()) << "a dialog asked";
    if (row.notices > 0) {
        // What a reconnect says may follow the notice.
        EXPECT_TRUE(wait_until([&] {
            return std::any_of(heard.begin(), heard.end(), [](const QString& said) {
                return said.contains("Press F5 again to reconnect");
            });
        })) << "screen readers did not hear the notice";
    }
    if (server && row.reconnects) {
        EXPECT_TRUE(server->sees_end_of_stream());
    }
    if (server && !row.reconnects) {
        EXPECT_TRUE(*client->connected);
    }
    wait_until([&] { return !client->link.connecting(); });
}

using std::chrono::milliseconds;
INSTANTIATE_TEST_SUITE_P(
    Keyboard, F5Presses,
    testing::Values(
        F5Case{"once_while_connected", true, {milliseconds(0)}, false, 1},
        F5Case{"twice_while_connected", true, {milliseconds(0), milliseconds(1500)}, true, 1},
        F5Case{
            "second_after_the_two_seconds", true, {milliseconds(0), milliseconds(2001)}, false, 2},
        F5Case{"third_soon_after_a_late_second",
               true,
               {milliseconds(0), milliseconds(2500), milliseconds(3000)},
               true,
               2},
        F5Case{"once_while_disconnected", false, {milliseconds(0)}, true, 0}),
    [](const testing::TestParamInfo<F5Case>& info) { return std::string(info.param.name); });

// A click is deliberate: the button reconnects at once, without a notice.
TEST_F(Keyboard, TheButtonReconnectsAtOnce) {
    Peer server = connect_client();
    const std::string before = LinkedClient::console();
    QTest::mouseClick(find<QPushButton>("reconnect_btn"), Qt::LeftButton);
    EXPECT_TRUE(client->link.connecting());
    EXPECT_TRUE(server.sees_end_of_stream());
    EXPECT_EQ(LinkedClient::console(), before);
    EXPECT_TRUE(dialogs.empty());
    wait_until([&] { return !client->link.connecting(); });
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
