#include "net/connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "net/ascii_text.h"
#include "net/error_text.h"
#include "net/name_lookup.h"

namespace {

using std::chrono::steady_clock;

// How often a connect that is waiting looks whether it was stopped; stop()
// usually wakes it at once, this bounds the rare case where it cannot.
constexpr int stop_check_ms = 100;

std::string system_error(int error) {
    return error_text(error);
}

}  // namespace

// fd_ is declared before create_errno_, so socket() runs first and errno is read straight after
// it; connect() reports the saved value later.
Connection::Connection()
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), create_errno_(fd_ < 0 ? errno : 0) {}

Connection::~Connection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Failure Connection::connect(const std::string& host, int port) {
    const LookupResult found = lookup_ipv4(host, port);
    if (found.failure) {
        return found.failure;
    }
    return connect(found.address);
}

Failure Connection::connect(const sockaddr_in& address) {
    if (fd_ < 0) {
        return system_error(create_errno_);
    }
    // Connecting without blocking lets stop() end the wait for a host that
    // never answers; the reader then wants the socket blocking again.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
        return system_error(errno);
    }
    // Catches a stop() made earlier, such as during the name lookup, before a connection is begun.
    if (stopped()) {
        return system_error(ECANCELED);
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            return system_error(errno);
        }
        if (Failure failure = wait_until_connected()) {
            return failure;
        }
    }
    // Putting the old flags back makes receive() wait for data again instead of returning EAGAIN
    // at once.
    if (::fcntl(fd_, F_SETFL, flags) != 0) {
        return system_error(errno);
    }
    connected_.store(true);
    return std::nullopt;
}

Failure Connection::wait_until_connected() {
    pollfd entry{fd_, POLLOUT, 0};
    int ready = 0;
    // poll() gives 0 after a 100 ms slice and -1 when a signal interrupts it; both go round again
    // unless stopped.
    while (ready <= 0 && !stopped()) {
        ready = ::poll(&entry, 1, stop_check_ms);
        if (ready < 0 && errno != EINTR) {
            return system_error(errno);
        }
    }
    // A shutdown wakes the wait without an error of its own.
    if (stopped()) {
        return system_error(ECANCELED);
    }
    // A writable socket only means the connect has finished; SO_ERROR tells whether it worked,
    // with 0 for success.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return system_error(errno);
    }
    if (error != 0) {
        return system_error(error);
    }
    return std::nullopt;
}

Failure Connection::set_timeout(std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) {
        return system_error(errno);
    }
    timeout_ = timeout;
    return std::nullopt;
}

Failure Connection::send_bytes(std::string_view bytes) {
    if (!connected_.load()) {
        return system_error(ENOTCONN);
    }
    const auto deadline = steady_clock::now() + timeout_;
    const Written rest = write_until(rest_, deadline);
    rest_.erase(0, rest.size);
    if (rest.failure) {
        return rest.failure;
    }
    const Written written = write_until(bytes, deadline);
    if (written.failure && (written.size == 0 || !written.timed_out)) {
        return written.failure;
    }
    rest_.assign(bytes.substr(written.size));
    return std::nullopt;
}

Failure Connection::send_text(std::string_view text) {
    if (!is_ascii(text)) {
        return std::string("the text holds characters outside ASCII");
    }
    return send_bytes(text);
}

void Connection::send_rest() {
    if (!rest_.empty() && connected_.load()) {
        // A deadline of now still allows sending, because write_until() tries send() before it
        // looks at the clock.
        rest_.erase(0, write_until(rest_, steady_clock::now()).size);
    }
}

// Writes without blocking, and waits for room only until the deadline.
Connection::Written Connection::write_until(std::string_view bytes,
                                            steady_clock::time_point deadline) {
    Written written;
    while (written.size < bytes.size()) {
        const ssize_t sent = ::send(fd_, bytes.data() + written.size, bytes.size() - written.size,
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            written.size += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            written.failure = system_error(errno);
            return written;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            written.failure = system_error(EAGAIN);
            written.timed_out = true;
            return written;
        }
        pollfd entry{fd_, POLLOUT, 0};
        ::poll(&entry, 1, static_cast<int>(left.count()));
    }
    return written;
}

bool Connection::wait_to_receive(std::optional<std::chrono::milliseconds> at_most) {
    std::chrono::milliseconds wait = timeout_;
    if (at_most && (wait.count() == 0 || *at_most < wait)) {
        wait = *at_most;
    }
    pollfd sources[2] = {{fd_, POLLIN, 0}, {send_marked_.descriptor(), POLLIN, 0}};
    const nfds_t count = send_marked_.descriptor() >= 0 ? 2 : 1;
    const int ready =
        ::poll(sources, count, wait.count() == 0 && !at_most ? -1 : static_cast<int>(wait.count()));
    if (ready < 0) {
        // A failure of its own is for the receive to report.
        return errno != EINTR;
    }
    if (count == 2 && sources[1].revents != 0) {
        send_marked_.clear();
    }
    return sources[0].revents != 0;
}

Connection::ReceiveResult Connection::receive(char* buffer, std::size_t capacity) {
    const ssize_t got = ::recv(fd_, buffer, capacity, 0);
    // A shutdown from stop() wakes the receive with zero bytes, which would
    // look like the server closing; it is our own stop, so it is a failure.
    if (stopped()) {
        return {Received::failed};
    }
    if (got > 0) {
        return {Received::data, static_cast<std::size_t>(got)};
    }
    if (got == 0) {
        return {Received::closed};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return {Received::timed_out};
    }
    return {Received::failed};
}

bool Connection::mark_send(bool events_waiting) {
    bool waits = false;
    {
        const std::lock_guard lock(marks_mutex_);
        ++marks_.sends;
        // A reader that sets its flag after this takes the mark before it
        // frames anything more: nothing from before the send comes later.
        waits = events_waiting || text_pending_;
        if (waits) {
            ++marks_.answers;
        }
    }
    send_marked_.signal();
    return waits;
}

Connection::SendMarks Connection::take_send_marks() {
    const std::lock_guard lock(marks_mutex_);
    return std::exchange(marks_, {});
}

void Connection::set_text_pending(bool pending) {
    const std::lock_guard lock(marks_mutex_);
    text_pending_ = pending;
}

bool Connection::text_pending() const {
    const std::lock_guard lock(marks_mutex_);
    return text_pending_;
}

void Connection::stop() {
    // The flag goes first, so that a thread woken by the shutdown already finds stopped() true.
    stopped_.store(true);
    ::shutdown(fd_, SHUT_RDWR);
}
