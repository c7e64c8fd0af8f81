#pragma once

#include <string>

#include "app/console_view.h"
#include "app/percent_bar.h"
#include "game/line_text.h"
#include "support/client_fixture.h"
#include "support/console_contents.h"
#include "support/qt_printers.h"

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

    static std::string packet(const std::string& body) {
        return std::string(packet_start_marker) + body + std::string(packet_end_marker);
    }

    void send_packet(const std::string& body) { client->process_line(packet(body)); }

    std::string shown() const { return styled_console_text(*find<ConsoleView>("output")); }

    double percent_of(const char* bar_name) const { return find<PercentBar>(bar_name)->percent(); }

    double now = 1'000'000.0;
    int clock_reads = 0;
};
