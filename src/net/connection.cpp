#include "net/connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "net/ascii_text.h"

namespace {

std::string system_error(int error) {
    return std::strerror(error);
}

struct AddrinfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

}  // namespace

Connection::Connection()
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), create_errno_(fd_ < 0 ? errno : 0) {}

Connection::~Connection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Failure Connection::connect(const std::string& host, int port) {
    if (fd_ < 0) {
        return system_error(create_errno_);
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0) {
        return lookup == EAI_SYSTEM ? system_error(errno) : std::string(gai_strerror(lookup));
    }
    const std::unique_ptr<addrinfo, AddrinfoFree> first(found);
    if (::connect(fd_, first->ai_addr, first->ai_addrlen) != 0) {
        return system_error(errno);
    }
    return std::nullopt;
}

Failure Connection::set_timeout(std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO}) {
        if (::setsockopt(fd_, SOL_SOCKET, option, &tv, sizeof tv) != 0) {
            return system_error(errno);
        }
    }
    return std::nullopt;
}

Failure Connection::send_bytes(std::string_view bytes) {
    if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) {
        return system_error(errno);
    }
    return std::nullopt;
}

Failure Connection::send_text(std::string_view text) {
    if (!is_ascii(text)) {
        return std::string("the text holds characters outside ASCII");
    }
    return send_bytes(text);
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

void Connection::stop() {
    stopped_.store(true);
    ::shutdown(fd_, SHUT_RDWR);
}
