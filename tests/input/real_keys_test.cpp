// Runs on a real X server (under xvfb-run, platform xcb): keys pressed through
// the X server itself reach the command entry as a player's keys would.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>

#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

class RealKeys : public LinkedClient {
  protected:
    // Presses keys with xdotool, which injects them into the X server.
    void press(const QStringList& xdotool_arguments) {
        QProcess xdotool;
        QStringList arguments{"windowfocus", "--sync", QString::number(window->winId())};
        arguments += xdotool_arguments;
        xdotool.start("xdotool", arguments);
        ASSERT_TRUE(wait_until([&] { return xdotool.state() == QProcess::NotRunning; }));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }

    QLineEdit* entry() const { return find<QLineEdit>("cmd_entry"); }
};

TEST_F(RealKeys, ReturnUpAndDownInTheEntry) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Peer server = connect_client();

    press({"type", "--delay", "20", "look"});
    ASSERT_TRUE(wait_until([&] { return entry()->text() == "look"; }));
    press({"key", "Return"});
    EXPECT_EQ(server_receives(server, 6), "look\r\n");
    EXPECT_EQ(entry()->text(), "");

    press({"type", "--delay", "20", "score"});
    press({"key", "Return"});
    EXPECT_EQ(server_receives(server, 7), "score\r\n");

    press({"key", "Up"});
    EXPECT_TRUE(wait_until([&] { return entry()->text() == "score"; }));
    press({"key", "Up"});
    EXPECT_TRUE(wait_until([&] { return entry()->text() == "look"; }));
    press({"key", "Down"});
    EXPECT_TRUE(wait_until([&] { return entry()->text() == "score"; }));
    press({"key", "Down"});
    EXPECT_TRUE(wait_until([&] { return entry()->text().isEmpty(); }));
}

// The window opens with nothing focused; keys typed then, before any click,
// reach the entry, and F5 still connects.
TEST_F(RealKeys, KeysTypedOnAFreshWindowReachTheEntry) {
    press({"type", "--delay", "20", "say hi"});
    ASSERT_TRUE(wait_until([&] { return entry()->text() == "say hi"; }));
    EXPECT_TRUE(entry()->hasFocus());
    press({"key", "F5"});
    EXPECT_TRUE(wait_until([&] {
        return client->link.connecting() || !dialogs.empty() || *client->connected;
    })) << "F5 started no connect";
    wait_until([&] { return !client->link.connecting(); });
}

}  // namespace
