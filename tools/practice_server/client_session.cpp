#include "practice_server/client_session.h"

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "practice_server/flood.h"
#include "practice_server/game_session.h"
#include "practice_server/input_lines.h"
#include "practice_server/socket_io.h"

namespace practice {

namespace {

// How often a quiet session looks at the war clock and the stop flag.
constexpr int tick_ms = 100;
constexpr std::size_t flood_chunk = std::size_t{64} * 1024;
// How long a closing session waits for the client to close its end too; short
// when the whole server is stopping.
constexpr std::chrono::milliseconds usual_linger{2000};
constexpr std::chrono::milliseconds linger_when_stopping{300};
constexpr std::string_view goodbye = "\r\nThe practice server is shutting down. Goodbye!\r\n";

enum class Received { data, nothing, gone };

// "client 5: look", with control characters written out; one line at a time
// however many clients talk at once.
void log_line(int fd, std::string_view line) {
    static std::mutex output;
    std::string shown = "client " + std::to_string(fd) + ": ";
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0x1b) {
            shown += "\\e";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    const std::lock_guard lock(output);
    std::printf("%s\n", shown.c_str());
    std::fflush(stdout);
}

Received receive(int fd, std::array<char, 4096>& buffer, std::string_view& got) {
    pollfd readable{fd, POLLIN, 0};
    const int ready = ::poll(&readable, 1, tick_ms);
    if (ready < 0 && errno != EINTR) {
        return Received::gone;
    }
    if (ready <= 0) {
        return Received::nothing;
    }
    const ssize_t size = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (size > 0) {
        got = {buffer.data(), static_cast<std::size_t>(size)};
        return Received::data;
    }
    if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return Received::nothing;
    }
    return Received::gone;
}

// Answers each line the client sends, and brings war news between lines.
// Returns when the player quits, the client goes or the server stops.
void play(int fd, const SessionSettings& settings, Roster& roster,
          const std::atomic<bool>& stopping) {
    const auto since_start = [&settings] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - settings.started);
    };
    GameSession game{WarSchedule{settings.war_period}, roster, settings.ask_password};
    InputLineReader reader;
    std::array<char, 4096> buffer{};
    if (!send_all(fd, game.greeting(), stopping)) {
        return;
    }
    while (!stopping.load()) {
        std::string_view got;
        const Received received = receive(fd, buffer, got);
        if (received == Received::gone) {
            return;
        }
        for (const InputLine& line : reader.feed(got)) {
            if (settings.log_input) {
                log_line(fd, line.text);
            }
            const Reply reply = game.handle(line, since_start());
            if (!send_all(fd, reply.text, stopping) || reply.close) {
                return;
            }
        }
        if (!send_all(fd, game.tick(since_start()), stopping)) {
            return;
        }
    }
    send_all(fd, goodbye, stopping);
}

void flood(int fd, std::uint64_t lines, bool go_ahead, const std::atomic<bool>& stopping) {
    FloodText text(lines, go_ahead);
    while (!text.done()) {
        if (!send_all(fd, text.next_chunk(flood_chunk), stopping)) {
            return;
        }
    }
}

}  // namespace

void serve_client(int fd, const SessionSettings& settings, Roster& roster,
                  const std::atomic<bool>& stopping) {
    if (settings.flood) {
        flood(fd, *settings.flood, settings.flood_go_ahead, stopping);
    } else {
        play(fd, settings, roster, stopping);
    }
    close_gracefully(fd, stopping.load() ? linger_when_stopping : usual_linger);
}

}  // namespace practice
