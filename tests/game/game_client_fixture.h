#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "app/console/console_view.h"
#include "app/percent_bar.h"
#include "support/client_fixture.h"
#include "support/console_contents.h"
#include "support/qt_printers.h"
#include "support/wait.h"

// A shown client whose war clock is a number the test sets, with helpers to
// feed it packets and read back the console.
class GameClientFixture : public ClientFixture {
  protected:
    GameClientFixture() {
        client->wall_clock = [this] {
            ++clock_reads;
            return now;
        };
    }

    // The protocol's packet markers, written out rather than taken from the
    // client, whose constants they check.
    inline static const std::string start_marker = "\x1b[999z";
    inline static const std::string end_marker = "\x1b[998z";

    static std::string packet(const std::string& body) { return start_marker + body + end_marker; }

    void send_packet(const std::string& body) { client->process_line(packet(body)); }

    std::string shown() const { return styled_console_text(*find<ConsoleView>("output")); }

    double percent_of(const char* bar_name) const { return find<PercentBar>(bar_name)->percent(); }

    // Runs the event loop until a precise timer due `from_now` has called
    // `look`. A thread's timers run in the order they come due, so `look`
    // sees what every timer due before it did and nothing of one due after:
    // the test relies on that order, not on how long anything takes.
    static void look_at(std::chrono::milliseconds from_now, const std::function<void()>& look) {
        const QObject scope;
        bool looked = false;
        QTimer::singleShot(from_now, Qt::PreciseTimer, &scope, [&] {
            look();
            looked = true;
        });
        ASSERT_TRUE(wait_until([&] { return looked; }));
    }

    double now = 1'000'000.0;
    int clock_reads = 0;
};
