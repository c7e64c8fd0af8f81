#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// The game server's side of a connection in tests: a socket accepted on a
// loopback listener.
class Peer {
  public:
    explicit Peer(int fd) : fd_(fd) {}
    ~Peer() { close(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    Peer(Peer&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Peer& operator=(Peer&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    // Reads until `count` bytes have arrived, the stream ends or nothing
    // comes for five seconds.
    std::string read(std::size_t count) {
        std::string got;
        while (got.size() < count && readable(5000)) {
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - got.size()), 0);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Whatever has arrived, without waiting; for tests that must keep the
    // client's event loop running while they collect.
    std::string take_available() {
        std::string got;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // True once the other side has shut the stream down (waits up to five
    // seconds for it).
    bool sees_end_of_stream() {
        char byte = 0;
        return readable(5000) && ::recv(fd_, &byte, 1, MSG_DONTWAIT) == 0;
    }

    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Sends all of the bytes unless `stop` is set first; for floods from a
    // thread of their own, which must end even while the client reads
    // nothing. False when stopped or the connection failed.
    bool send_unless(const std::string& bytes, const std::atomic<bool>& stop) {
        std::size_t sent = 0;
        while (sent < bytes.size() && !stop) {
            pollfd writable{fd_, POLLOUT, 0};
            if (::poll(&writable, 1, 50) <= 0) {
                continue;
            }
            const ssize_t n =
                ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return false;
            }
            sent += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        return sent == bytes.size();
    }

    // Sends each send at once, so bytes sent one at a time reach the client
    // in pieces rather than gathered.
    void send_at_once() {
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    // Keeps the kernel from buffering more than about this much of what this
    // side sends, so a flood meets flow control soon.
    void limit_send_buffer(int bytes) {
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }

    // Closes with a reset (RST) instead of an orderly end of stream.
    void reset() {
        const linger abort_on_close{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
        close();
    }

    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    bool readable(int timeout_ms) const {
        pollfd entry{fd_, POLLIN, 0};
        return ::poll(&entry, 1, timeout_ms) == 1;
    }

    int fd_;
};

// A listening socket on 127.0.0.1 at a port the system picks.
class LoopbackListener {
  public:
    // `backlog` connections can wait to be accepted (one more, on Linux);
    // port 0 lets the system pick.
    explicit LoopbackListener(int backlog = 8, int port = 0)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd_); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }

    // The next connection made to the listener; the client has connected
    // already, so this does not wait.
    Peer accept() { return Peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)); }

  private:
    int fd_;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens: one that was just given up.
inline int closed_port() {
    return LoopbackListener().port();
}

// A host that never answers, on 127.0.0.1: a listener whose one waiting place
// is taken by a connection of its own that it never accepts. The kernel drops
// every later SYN to it, so a connect there waits as for a host that drops
// packets, until the kernel gives up after about two minutes.
class SilentListener {
  public:
    explicit SilentListener(int port = 0)
        : listener_(0, port), filler_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(listener_.port()));
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot fill the silent listener's backlog");
        }
    }
    ~SilentListener() { ::close(filler_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return listener_.port(); }

    // Takes the connection that fills the waiting place, so that a connect
    // waiting here gets in when the kernel tries it again (after a second).
    void make_room() { filler_peer_ = listener_.accept(); }
    Peer accept() { return listener_.accept(); }

  private:
    LoopbackListener listener_;
    int filler_;
    Peer filler_peer_{-1};
};
