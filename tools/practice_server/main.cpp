// tressil-practice-server: a small game on 127.0.0.1 that speaks what the
// Tressil client expects, for trying the client where the real game cannot be
// reached, and for its tests and benchmarks.
#include <exception>
#include <iostream>
#include <string_view>
#include <variant>
#include <vector>

#include "practice_server/listener.h"
#include "practice_server/options.h"
#include "practice_server/server.h"
#include "practice_server/shutdown_signal.h"

using namespace practice;

namespace {

int serve(const Options& options) {
    const ShutdownSignal shutdown;
    const Listener listener(options.port);
    // Tests read this line to learn the port when they asked for any.
    std::cout << "Practice server listening on 127.0.0.1:" << listener.port() << std::endl;
    PracticeServer server(listener,
                          {options.war_period, options.flood, std::chrono::steady_clock::now(),
                           options.log_input, options.ask_password, options.flood_go_ahead});
    server.run(shutdown.fd());
    std::cout << "Practice server stopped." << std::endl;
    return 0;
}

int run(const std::vector<std::string_view>& args) {
    const auto parsed = parse_options(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "tressil-practice-server: " << *error << "\n\n" << usage();
        return 2;
    }
    const auto& options = std::get<Options>(parsed);
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    return serve(options);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::cerr << "tressil-practice-server: " << error.what() << "\n";
        return 1;
    }
}
