#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Empty when an operation succeeded, otherwise the system's description of
// why it failed.
using Failure = std::optional<std::string>;

// One IPv4 TCP stream socket to the game server.
//
// The UI thread connects, sends and stops it; the connection's reader thread
// receives on it at the same time. stop() ends a receive in progress on
// another thread; the descriptor itself is closed only when the last owner
// lets go, so a reader that is still receiving never sees its number reused
// by a newer socket.
class Connection {
  public:
    enum class Received { data, timed_out, closed, failed };
    struct ReceiveResult {
        Received outcome;
        std::size_t size = 0;  // bytes written to the buffer when outcome is data
    };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Looks the host up to its first IPv4 address and connects to it; blocks
    // until the connect succeeds or fails.
    Failure connect(const std::string& host, int port);

    // From now on each receive and each send waits at most this long.
    Failure set_timeout(std::chrono::milliseconds timeout);

    // Hands the bytes to the socket in one send call. A short write is not
    // retried. A peer that has gone away gives an error, never SIGPIPE.
    Failure send_bytes(std::string_view bytes);

    // Sends text that must be ASCII: any other byte fails the whole text and
    // nothing is written.
    Failure send_text(std::string_view text);

    // Receives up to `capacity` bytes. After stop(), every receive fails,
    // even one that the shutdown made return zero bytes.
    ReceiveResult receive(char* buffer, std::size_t capacity);

    // Stops the socket: nothing more is sent or received, and a receive in
    // progress on another thread returns at once.
    void stop();
    bool stopped() const { return stopped_.load(); }

    int descriptor() const { return fd_; }

  private:
    const int fd_;
    const int create_errno_;
    std::atomic<bool> stopped_{false};
};
