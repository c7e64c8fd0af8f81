/*
 * Turns the command line into an Options value or an error message. parse_options walks the
 * arguments once, sets the plain switches itself and passes options with a value to take_value,
 * which checks ranges through whole_number. The first error ends the parsing, and when an option
 * is repeated the last one counts.
 */
#include "practice_server/options.h"

#include <charconv>
#include <cstddef>

namespace practice {

namespace {

// Accepts text only if the whole of it is a number in range. "80x" fails because parsing stops
// before the end, "70000" fails as a port on the upper bound, and empty or overflowing text fails
// through the error code.
template <typename Number>
std::optional<Number> whole_number(std::string_view text, Number lowest, Number highest) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// Stores one option's value; an error message when it does not fit.
std::optional<std::string> take_value(std::string_view option, std::string_view value,
                                      Options& options) {
    // An empty result means success here, the reverse of whole_number, where it means failure.
    if (option == "--port") {
        const auto port = whole_number(value, 0, 65535);
        if (!port) {
            return "--port takes a number from 0 to 65535";
        }
        options.port = *port;
    } else if (option == "--war-period") {
        // The upper bound is one day, 86400 seconds, and the message below repeats that number. At
        // least 1 keeps the period from being zero.
        const auto seconds = whole_number<long long>(value, 1, 24LL * 60 * 60);
        if (!seconds) {
            return "--war-period takes a number of seconds from 1 to 86400";
        }
        options.war_period = std::chrono::seconds{*seconds};
    } else {
        // Handles --flood without naming it, so a new option with a value needs a branch of its
        // own above as well as a place in the check in parse_options. The range covers the whole
        // type, so only malformed or overflowing text fails.
        const auto lines = whole_number<std::uint64_t>(value, 0, UINT64_MAX);
        if (!lines) {
            return "--flood takes a number of lines";
        }
        options.flood = *lines;
    }
    return std::nullopt;
}

}  // namespace

std::variant<Options, std::string> parse_options(std::span<const std::string_view> args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after help, so a bad argument later on still yields an error instead
            // of the usage text.
            options.help = true;
            continue;
        }
        if (option == "--log-input") {
            options.log_input = true;
            continue;
        }
        if (option == "--ask-password") {
            options.ask_password = true;
            continue;
        }
        if (option == "--flood-go-ahead") {
            options.flood_go_ahead = true;
            continue;
        }
        // Checked before the value is looked for, so an unknown option at the end is reported as
        // unknown, not as lacking a value.
        if (option != "--port" && option != "--war-period" && option != "--flood") {
            return "unknown option " + std::string(option);
        }
        if (i + 1 == args.size()) {
            return std::string(option) + " needs a value";
        }
        // Stepping i here consumes the value, whatever it looks like: in "--port --help" the
        // second word is taken as the port and rejected.
        if (auto error = take_value(option, args[++i], options)) {
            return *std::move(error);
        }
    }
    return options;
}

std::string usage() {
    // The defaults are written out by hand and have to be kept in step with those in Options.
    return "Usage: tressil-practice-server [--port N] [--war-period SECONDS] [--flood LINES]\n"
           "                              [--flood-go-ahead] [--log-input] [--ask-password]\n"
           "\n"
           "A small practice game for the Tressil client, on 127.0.0.1.\n"
           "  --port N              listen on port N (default 2222; 0 takes any free port)\n"
           "  --war-period SECONDS  a war comes round every SECONDS (default 120)\n"
           "  --flood LINES         send each client LINES lines of game text as fast as\n"
           "                        it reads them, then close (for benchmarks)\n"
           "  --flood-go-ahead      end every tenth flood line with a telnet GA as well\n"
           "  --ask-password        ask for a password after the name, with the echo\n"
           "                        turned off the way game servers do (any is taken)\n"
           "  --log-input           print every line a client sends, control characters\n"
           "                        written out (\\e for ESC)\n";
}

}  // namespace practice
