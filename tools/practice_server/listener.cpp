/*
 * Opens a non-blocking TCP socket on the loopback address and reads back the port it was given.
 * The descriptor belongs to the object from construction to destruction.
 */
#include "practice_server/listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace practice {

namespace {

constexpr int backlog = 16;

// Reads errno, so it has to follow the failed call directly.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

Listener::Listener(int port)
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    if (fd_ < 0) {
        fail("socket");
    }
    // A destructor does not run for an object whose constructor throws, so the socket is closed by
    // hand on failure.
    try {
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            fail("cannot listen on 127.0.0.1:" + std::to_string(port));
        }
        if (::listen(fd_, backlog) != 0) {
            fail("listen");
        }
        // With port 0 the kernel picks the port during bind, so the real number has to be asked
        // for.
        socklen_t size = sizeof address;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            fail("getsockname");
        }
        port_ = ntohs(address.sin_port);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

Listener::~Listener() {
    ::close(fd_);
}

int Listener::accept_client() const {
    // The listening socket is non-blocking, so this returns at once. The caller owns the
    // descriptor it gets.
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace practice
