#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "net/batch_cursor.h"
#include "net/poll_handler.h"
#include "net/reader.h"
#include "net/sent_commands.h"

// What a handler that throws costs. The game's rule is that the one event is
// given up and play goes on; in debug and test builds a throwing handler is
// a fault to be fixed, so the program stops there and says why.
enum class HandlerFailure { give_up_event, stop_program };

// The choice for polls made from now on: stop_program in debug builds,
// give_up_event otherwise. Test programs choose stop_program at start; the
// choice is the program's, not the build's, so a package built beside the
// tests still plays on.
HandlerFailure default_handler_failure();
void set_default_handler_failure(HandlerFailure choice);

// The UI side of the readers' queue, as plain logic: the client runs a pass
// on every turn of its poll timer.
//
// A pass hands the waiting events to a PollHandler in arrival order until
// the queue is empty or the pass has run for its budget; a pass that runs
// out of time in the middle of a batch leaves the rest for the next. A
// reader's end comes through the same queue, after its last event; only the
// end of the current connection marks the client not connected, and only its
// events say whether the server echoes what is typed or report its end as an
// error (one that a reconnect replaced ends silently). The bytes of a batch
// count against the readers' backlog until every event of it has been
// handled. The echo of a command sent while the reader held text is handed
// over where the reader placed the command in the stream, after that text.
class QueuePoll {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds period{50};
    // A pass stops after this long and goes on at the next turn of the event
    // loop, so a flood of server text never freezes the window.
    static constexpr std::chrono::milliseconds pass_budget{30};

    QueuePoll(std::shared_ptr<ReaderQueue> queue, std::shared_ptr<std::atomic<bool>> connected,
              HandlerFailure on_failure = default_handler_failure());

    // The connection just opened becomes the current one; returns the id its
    // reader hands its end over with.
    std::uint64_t make_current();

    // A command was sent on the current connection, which its reader
    // answers; `echo` waits for that (see SentCommands), none when the send
    // failed.
    void command_sent(std::optional<SentCommand> echo);
    // Whether events taken or posted wait to be handled.
    bool events_waiting() const { return !in_hand_.done() || !queue_->empty(); }

    // Runs one pass, reading the time from `now`. Returns when to run the
    // next: at once while events are left, after `period` while connected,
    // otherwise never.
    std::optional<std::chrono::milliseconds> run_pass(PollHandler& handler, const Clock& now);
    // Whether the last pass handed anything over.
    bool handed_over() const { return handed_over_; }

  private:
    bool handle_next(PollHandler& handler);
    void handle(PollHandler& handler, EventView event);
    void hand_over_end(PollHandler& handler, std::uint64_t connection_id);
    void reach_command(PollHandler& handler);

    std::shared_ptr<ReaderQueue> queue_;
    std::shared_ptr<std::atomic<bool>> connected_;
    HandlerFailure on_failure_;
    // Events taken from the queue and not handled yet, their bytes and their
    // connection.
    BatchCursor in_hand_;
    std::size_t in_hand_bytes_ = 0;
    std::uint64_t in_hand_connection_ = 0;
    std::uint64_t current_ = 0;
    std::uint64_t opened_ = 0;
    SentCommands sent_;
    bool handed_over_ = false;
};
