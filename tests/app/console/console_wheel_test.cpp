// Runs on a real X server (under xvfb-run, platform xcb): the mouse wheel,
// turned through the X server itself over the console, scrolls back while a
// flood of server text arrives, and the reading pane stays put until the
// wheel moves it again.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <thread>

#include "app/console/console_printers.h"
#include "app/console/console_view.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

class RealWheel : public LinkedClient {
  protected:
    ~RealWheel() override {
        stop_flood = true;
        if (flood.joinable()) {
            flood.join();
        }
    }

    ConsoleView* output() const { return find<ConsoleView>("output"); }

    // Sends lines without end until stopped, as fast as the client reads.
    // The thread owns the server's side, so it outlives the test's body.
    void start_flood(Peer server) {
        flood = std::thread([server = std::move(server), this]() mutable {
            for (int first = 0; !stop_flood; first += 50) {
                std::string lines;
                for (int i = first; i < first + 50; ++i) {
                    lines += "\x1b[33mflood line " + std::to_string(i) + "\r\n";
                }
                if (!server.send_unless(lines, stop_flood)) {
                    return;
                }
            }
        });
    }

    // Turns the wheel over the middle of the console with xdotool: button 4
    // is up, 5 is down.
    void turn_wheel(int button, int clicks) {
        const QPoint middle = output()->mapTo(window.get(), output()->rect().center());
        QProcess xdotool;
        xdotool.start("xdotool", {"mousemove", "--window", QString::number(window->winId()),
                                  QString::number(middle.x()), QString::number(middle.y()), "click",
                                  "--repeat", QString::number(clicks), "--delay", "20",
                                  QString::number(button)});
        ASSERT_TRUE(wait_until([&] { return xdotool.state() == QProcess::NotRunning; }));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
    }

    std::uint64_t lines_held() const { return output()->scrollback().end_line(); }

    std::thread flood;
    std::atomic<bool> stop_flood = false;
};

TEST_F(RealWheel, ScrollsBackWhileAFloodArrives) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(wait_until([&] { return window->isVisible(); }));
    start_flood(connect_client());
    ASSERT_TRUE(wait_until([&] { return lines_held() > 2000; }));

    turn_wheel(4, 3);
    ASSERT_TRUE(wait_until([&] { return output()->is_split(); }));
    const RowPosition reading = output()->reading_top();
    const std::uint64_t held = lines_held();
    ASSERT_TRUE(wait_until([&] { return lines_held() > held + 5000; }));
    EXPECT_TRUE(output()->is_split());
    EXPECT_EQ(output()->reading_top(), reading) << "the reading pane moved with the flood";
    const QRect end = output()->end_area();
    EXPECT_GT(output()->position_at({5, end.bottom() - 2}).line, held)
        << "the lower pane does not show the newest lines";

    turn_wheel(5, 2);
    EXPECT_TRUE(wait_until([&] { return output()->reading_top() > reading; }));
    EXPECT_TRUE(output()->is_split()) << "thousands of lines arrived below";
}

}  // namespace
