#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "net/wakeup.h"

// Empty when an operation succeeded, otherwise the system's description of
// why it failed. Every function that returns one is [[nodiscard]]: a failure
// is never dropped unread.
using Failure = std::optional<std::string>;

// One IPv4 TCP stream socket to the game server.
//
// The connect thread connects it, the UI thread writes to it and stops it, and
// the connection's reader thread receives on it at the same time. stop() ends
// a connect or a receive in progress on another thread; the descriptor itself
// is closed only when the last owner lets go, so a reader that is still
// receiving never sees its number reused by a newer socket.
//
// It also carries the hand-over of a typed command's place in the stream:
// the UI thread marks each command before writing it, which ends the
// reader's wait_to_receive; the reader takes the marks before it frames
// anything more, and tells whether text from before them may still come,
// for which the command's echo must wait. Only counts and a flag cross,
// never text.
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

    // Connects to the address. Blocks until the connect succeeds or fails,
    // or the socket is stopped (then within a tenth of a second), so it
    // belongs on a thread of its own.
    [[nodiscard]] Failure connect(const sockaddr_in& address);
    // Looks the host up to its first IPv4 address first.
    [[nodiscard]] Failure connect(const std::string& host, int port);

    // From now on each receive, and each write, waits at most this long.
    [[nodiscard]] Failure set_timeout(std::chrono::milliseconds timeout);

    // Writes the bytes whole, or none of them and fails, waiting at most the
    // time-out for the peer to take them (not at all before set_timeout).
    //
    // A peer that stops reading can leave a write cut short after its first
    // bytes went out. Its rest then goes out first, before any later bytes:
    // send_rest() sends what the peer takes meanwhile, and a write that finds
    // the rest still waiting finishes it first, or fails without writing
    // anything of its own. So the stream never carries the start of one line
    // followed by another. A peer that has gone away gives an error, never
    // SIGPIPE. Only one thread writes.
    [[nodiscard]] Failure send_bytes(std::string_view bytes);

    // Sends text that must be ASCII: any other byte fails the whole text and
    // nothing is written.
    [[nodiscard]] Failure send_text(std::string_view text);

    // Sends as much of a cut-short write's rest as the peer takes now,
    // without waiting.
    void send_rest();
    std::size_t unsent_rest() const { return rest_.size(); }

    // Receives up to `capacity` bytes, waiting at most the time-out. After
    // stop(), every receive fails, even one that the shutdown made return
    // zero bytes.
    ReceiveResult receive(char* buffer, std::size_t capacity);
    // Waits at most the time-out, or `at_most` when that is shorter, for the
    // socket to have something to receive (data, its end, an error); false
    // when the wait ran out or a send marked meanwhile ended it. A poll(),
    // which costs an idle reader more than a receive's own wait.
    bool wait_to_receive(std::optional<std::chrono::milliseconds> at_most = std::nullopt);

    // The UI thread, just before it writes a typed command: counts the send
    // and wakes the reader's wait. Returns whether the command's echo must
    // wait for text from before it: events the UI has yet to handle
    // (`events_waiting`), or text the reader received before it takes the
    // mark and may still post (it holds text without a line end, or is busy
    // with what it received). The reader then answers the mark with an event
    // in its place.
    bool mark_send(bool events_waiting);
    // The reader: once its wait ends, whether it holds text or has received
    // some; before it waits again, whether it holds text.
    void set_text_pending(bool pending);
    bool text_pending() const;
    // The reader: the sends marked since it last took them, and how many of
    // them it answers.
    struct SendMarks {
        std::uint64_t sends = 0;
        std::uint64_t answers = 0;
    };
    SendMarks take_send_marks();

    // Stops the socket: nothing more is sent or received, and a connect or a
    // receive in progress on another thread returns at once.
    void stop();
    bool stopped() const { return stopped_.load(); }

    int descriptor() const { return fd_; }

  private:
    struct Written {
        std::size_t size = 0;
        Failure failure;
        bool timed_out = false;
    };
    [[nodiscard]] Failure wait_until_connected();
    Written write_until(std::string_view bytes, std::chrono::steady_clock::time_point deadline);

    const int fd_;
    const int create_errno_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> connected_{false};
    // How long a receive or a write waits; none before set_timeout.
    std::chrono::milliseconds timeout_{0};
    // A send's mark and the reader's word that it must answer it are one
    // step: a reader that takes the marks before the word is given would
    // answer the send late, after what it received meanwhile.
    mutable std::mutex marks_mutex_;
    SendMarks marks_;
    bool text_pending_ = false;
    Wakeup send_marked_;
    // What a write cut short still owes the stream; the writing thread's own.
    std::string rest_;
};
