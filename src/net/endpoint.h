#pragma once

#include <string>

#include "build_config.h"

// Where the connect button connects: the game's host, fixed when the program
// is built, and the game's port.
struct Endpoint {
    std::string host;
    int port;
};

inline constexpr int default_port = 2222;

inline Endpoint default_endpoint() {
    return {build_config::server_host, default_port};
}
