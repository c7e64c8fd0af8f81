/*
 * Answers the arguments that make the program print something and exit, and tells the caller
 * whether to go on starting. Help and version text goes to the output stream; a refusal goes to
 * the error stream, with the usage after it. Both texts take the server's address from the same
 * helper, so they agree.
 */
#include "app/command_line.h"

#include <ostream>
#include <string>

#include "build_config.h"
#include "net/endpoint.h"

namespace {

std::string server_address() {
    const Endpoint endpoint = default_endpoint();
    return endpoint.host + ":" + std::to_string(endpoint.port);
}

void print_usage(std::ostream& out) {
    out << "Usage: tressil-client [--help | --version]\n"
           "\n"
           "A desktop client for the Tressil MUD. Press Connect to Tressil in its window\n"
           "to play on "
        << server_address()
        << "; the host is fixed when the client is built.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and the game server, and exit\n";
}

void print_version(std::ostream& out) {
    out << "tressil-client " << build_config::version << "\n"
        << "game server: " << server_address() << "\n"
        << "contact: " << build_config::contact_email << "\n";
}

}  // namespace

std::optional<int> answer_command_line(std::span<const std::string_view> args, std::ostream& out,
                                       std::ostream& err) {
    if (args.empty()) {
        return std::nullopt;
    }
    const std::string_view first = args.front();
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version";
    // The flags count only when alone: "--help extra" falls through to the refusal below.
    if (args.size() == 1 && (help || version)) {
        (help ? print_usage : print_version)(out);
        return 0;
    }
    if (help || version) {
        // args[1] exists here: the list is not empty, and a single known flag has already
        // returned.
        err << "tressil-client: unexpected argument '" << args[1] << "' after " << first << "\n\n";
    } else {
        err << "tressil-client: unknown argument '" << first << "'\n\n";
    }
    print_usage(err);
    return 2;
}
