#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace practice {

struct Options {
    int port = 2222;  // 0 takes any free port
    std::chrono::seconds war_period{120};
    std::optional<std::uint64_t> flood;  // lines to send each client instead of the game
    bool log_input = false;              // print every line a client sends
    bool ask_password = false;           // ask for a password, with the echo off
    bool flood_go_ahead = false;         // a telnet GA after every tenth flood line
    bool help = false;
};

// Reads the command line (without the program's name); an error message
// when it cannot be read.
std::variant<Options, std::string> parse_options(std::span<const std::string_view> args);

std::string usage();

}  // namespace practice
