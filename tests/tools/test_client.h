#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A plain TCP client of the practice server, reading with a generous time
// limit so that a server that stops answering fails the test instead of
// hanging it.
class TestClient {
  public:
    explicit TestClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~TestClient() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connected() const { return connected_; }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Everything up to and including the first `needle` still unread, or
    // nothing if it has not arrived within the limit.
    std::optional<std::string> read_until(std::string_view needle) {
        while (true) {
            const auto at = unread_.find(needle);
            if (at != std::string::npos) {
                std::string got = unread_.substr(0, at + needle.size());
                unread_.erase(0, at + needle.size());
                return got;
            }
            if (!receive_more()) {
                return std::nullopt;
            }
        }
    }

    // Reads to the end of the stream: everything still unread, or nothing if
    // the server keeps the connection open past the limit.
    std::optional<std::string> read_to_end() {
        while (receive_more()) {
        }
        if (!at_end_) {
            return std::nullopt;
        }
        return std::exchange(unread_, {});
    }

    const std::string& unread() const { return unread_; }

    // Goes away without a goodbye: the server sees a reset.
    void abort() {
        const linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd_);
        fd_ = -1;
    }

  private:
    bool receive_more() {
        if (at_end_) {
            return false;
        }
        pollfd readable{fd_, POLLIN, 0};
        if (::poll(&readable, 1, limit_ms) <= 0) {
            return false;
        }
        char buffer[65536];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            at_end_ = true;
            return false;
        }
        unread_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    static constexpr int limit_ms = 15000;
    int fd_;
    bool connected_ = false;
    bool at_end_ = false;
    std::string unread_;
};
