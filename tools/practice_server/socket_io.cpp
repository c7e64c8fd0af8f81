/*
 * Sends and closes on a client socket without blocking for long: each socket call is non-blocking,
 * and any waiting is done in short polls between which the stop flag or the deadline is looked at
 * again.
 */
#include "practice_server/socket_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace practice {

namespace {

constexpr int wait_slice_ms = 100;

}  // namespace

bool send_all(int fd, std::string_view bytes, const std::atomic<bool>& stopping) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        // A full send buffer is the one error worth waiting out. The stop flag counts only here,
        // so a client that keeps reading still gets the rest.
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || stopping.load()) {
            return false;
        }
        pollfd writable{fd, POLLOUT, 0};
        ::poll(&writable, 1, wait_slice_ms);
    }
    return true;
}

void close_gracefully(int fd, std::chrono::milliseconds linger) {
    ::shutdown(fd, SHUT_WR);
    // Checked between polls, so the wait can overrun linger by about one slice.
    const auto deadline = std::chrono::steady_clock::now() + linger;
    std::array<char, 4096> discard{};
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, wait_slice_ms);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = ::recv(fd, discard.data(), discard.size(), MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
    ::close(fd);
}

}  // namespace practice
