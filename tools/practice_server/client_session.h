#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "practice_server/roster.h"

namespace practice {

struct SessionSettings {
    std::chrono::milliseconds war_period;
    std::optional<std::uint64_t> flood;             // lines to send instead of the game
    std::chrono::steady_clock::time_point started;  // the server's start: wars count from it
    bool log_input = false;                         // print every line a client sends
    bool ask_password = false;                      // a password after the name, echo off
    bool flood_go_ahead = false;                    // a GA after every tenth flood line
};

// Serves one client on its own thread until the client leaves or the server
// stops, then closes the socket.
void serve_client(int fd, const SessionSettings& settings, Roster& roster,
                  const std::atomic<bool>& stopping);

}  // namespace practice
