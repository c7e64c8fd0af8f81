#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "net/connect_attempt.h"
#include "net/connection.h"
#include "net/connector.h"
#include "net/endpoint.h"
#include "net/name_lookup.h"
#include "net/poll_handler.h"
#include "net/queue_poll.h"
#include "net/reader.h"
#include "net/wake_pacing.h"

// How the link reaches the UI thread and the outside world. The client gives
// its event loop's; tests give their own, to run the UI side by hand.
struct LinkHost {
    // Runs a task on the UI thread soon; called from the connect thread.
    std::function<void(std::function<void()>)> post;
    // Runs a task on the UI thread after the delay; called on the UI thread.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
    Resolver resolve = lookup_ipv4;
};

// The client's connection to the game from a click to its end, without a
// widget: the lookup and connect off the UI thread, given up after
// connect_timeout or when a newer click supersedes it; the current
// connection, its reader and the hand-over of a reader's end by connection
// id; the rest of a half-sent write; the readers' back-pressure (the queue);
// and the stop when the window closes.
//
// Everything here runs on the UI thread but the connect thread and the
// readers, which share only what ReaderLink and ConnectAttempt hold.
class ServerLink {
  public:
    using Done = std::function<void(const Failure&)>;

    static constexpr std::chrono::milliseconds socket_timeout{100};
    // A connect gives up after this long; tests shorten it.
    std::chrono::milliseconds connect_timeout{10'000};

    explicit ServerLink(LinkHost host);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Opens a new connection in place of the old one: stops the current
    // socket at once (its reader ends as after a receive failure), abandons
    // a connect under way without a word, and connects off the UI thread.
    // `done` runs on the UI thread with the outcome: on success the socket
    // has its time-outs, the client is connected and not logged in, and the
    // connection is the current one, its reader running; on failure, or
    // after connect_timeout, it says why. A later open or stop() means it
    // never runs.
    void open(const Endpoint& endpoint, Done done);
    bool connecting() const { return attempt_ != nullptr; }
    // Where the connect under way goes; none when there is none.
    std::optional<Endpoint> connecting_to() const;

    // Runs the task once a connect under way has succeeded, or at once when
    // none is under way; drops it when that connect fails. What is written
    // then goes to a live connection, never to one still connecting.
    void when_live(std::function<void()> task);

    // Writes a typed command and CR LF to the current connection (whole or
    // not at all, see Connection::send_text), its place in the stream marked
    // first, so that the text the server sent before it is never taken
    // for the start of its reply. When text from before it is still to be
    // shown (the reader held some, or events wait for the poll), the
    // command's echo waits for it: the poll hands the echo to
    // PollHandler::command_sent in its place; otherwise the caller shows it
    // at once. Only while connected.
    struct CommandSend {
        Failure failure;
        bool echo_waits = false;
    };
    CommandSend send_command(const SentCommand& command);

    // One turn of the poll: sends on what a cut-short write still owes, then
    // hands waiting events over (see QueuePoll::run_pass). While a connect is
    // under way the queue waits, as it would behind a connect that held the
    // UI thread, and the poll keeps its period.
    std::optional<std::chrono::milliseconds> run_pass(PollHandler& handler,
                                                      const QueuePoll::Clock& now);
    // A reader posted to the empty queue: how long after `now` the pass that
    // hands its events over is to run (see WakePacing).
    std::chrono::milliseconds woken(std::chrono::steady_clock::time_point now) const {
        return wake_pacing_.delay(now);
    }
    // The last pass handed events over in a stream that the poll paces: a
    // post before the poll's next pass need not wake the UI thread, which
    // would only wait for that pass.
    bool poll_paces_stream() const { return poll_paces_stream_; }

    // For good: abandons a connect under way, marks the client not connected
    // and stops the socket, so its reader ends within one receive time-out.
    // Returns at once.
    void stop();

    // The link's state, which the client shows by the names the game's
    // terms give it.
    const std::shared_ptr<Connection>& socket() const { return socket_; }
    const std::shared_ptr<std::atomic<bool>>& connected() const { return connected_; }
    const std::thread::id& reader_thread() const { return reader_thread_; }
    bool& logged_in() { return logged_in_; }
    const std::shared_ptr<ReaderQueue>& message_queue() const { return queue_; }

  private:
    void finish(std::uint64_t attempt, const std::shared_ptr<Connection>& socket, Failure failure);
    void give_up(std::uint64_t attempt);
    [[nodiscard]] Failure start_reader();

    LinkHost host_;
    Connector connector_;
    std::shared_ptr<Connection> socket_;
    std::shared_ptr<std::atomic<bool>> connected_ = std::make_shared<std::atomic<bool>>(false);
    std::thread::id reader_thread_;
    bool logged_in_ = false;
    std::shared_ptr<ReaderQueue> queue_ = std::make_shared<ReaderQueue>();
    QueuePoll poll_{queue_, connected_};
    WakePacing wake_pacing_;
    bool poll_paces_stream_ = false;

    // The connect under way, which one it is (older outcomes are stale),
    // who hears its outcome and what waits for it.
    std::shared_ptr<ConnectAttempt> attempt_;
    std::uint64_t attempts_ = 0;
    Done done_;
    std::vector<std::function<void()>> when_live_;
    // Tasks posted to the UI thread find the link gone once this is.
    std::shared_ptr<ServerLink*> self_ = std::make_shared<ServerLink*>(this);
};
