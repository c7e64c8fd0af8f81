#include "net/queue_poll.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <variant>

namespace {

using namespace std::chrono_literals;

const char* kind_name(EventKind kind) {
    switch (kind) {
        case EventKind::line:
            return "line";
        case EventKind::prompt:
            return "prompt";
        case EventKind::error:
            return "error";
        case EventKind::server_echo_on:
            return "server echo on";
        case EventKind::server_echo_off:
            return "server echo off";
        case EventKind::command_sent:
            return "command sent";
    }
    return "unknown";
}

[[noreturn]] void stop_program(EventView event) {
    std::string why = "an unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the default text says it
    }
    std::fprintf(stderr, "The %s handler failed on \"%.*s\": %s\n", kind_name(event.kind),
                 static_cast<int>(event.text.size()), event.text.data(), why.c_str());
    std::abort();
}

}  // namespace

namespace {

#ifdef NDEBUG
std::atomic<HandlerFailure> default_choice{HandlerFailure::give_up_event};
#else
std::atomic<HandlerFailure> default_choice{HandlerFailure::stop_program};
#endif

}  // namespace

HandlerFailure default_handler_failure() {
    return default_choice.load();
}

void set_default_handler_failure(HandlerFailure choice) {
    default_choice.store(choice);
}

QueuePoll::QueuePoll(std::shared_ptr<ReaderQueue> queue,
                     std::shared_ptr<std::atomic<bool>> connected, HandlerFailure on_failure)
    : queue_(std::move(queue)), connected_(std::move(connected)), on_failure_(on_failure) {}

std::uint64_t QueuePoll::make_current() {
    current_ = ++opened_;
    return current_;
}

void QueuePoll::command_sent(std::optional<SentCommand> echo) {
    sent_.sent(current_, std::move(echo));
}

std::optional<std::chrono::milliseconds> QueuePoll::run_pass(PollHandler& handler,
                                                             const Clock& now) {
    const auto pass_start = now();
    bool drained = false;
    handed_over_ = false;
    while (!drained && now() - pass_start < pass_budget) {
        drained = !handle_next(handler);
        handed_over_ = handed_over_ || !drained;
    }
    if (in_hand_.done()) {
        // Let go of the handled batch at once: it may hold a long line.
        in_hand_.start({});
    }
    // A pass that found the queue empty need not lock it again to know.
    if (!drained && (!in_hand_.done() || !queue_->empty())) {
        return 0ms;
    }
    if (connected_->load()) {
        return period;
    }
    return std::nullopt;
}

// Handles the next event of the batch in hand, taking the next message from
// the queue first when that batch is done; false when there is nothing left.
bool QueuePoll::handle_next(PollHandler& handler) {
    if (in_hand_.done()) {
        ReaderMessage message{ReaderEnded{0}};
        if (!queue_->take(message)) {
            return false;
        }
        if (auto* posted = std::get_if<ConnectionEvents>(&message)) {
            in_hand_bytes_ = ReaderQueue::weight_of(message);
            in_hand_connection_ = posted->connection_id;
            in_hand_.start(std::move(posted->events));
        } else {
            hand_over_end(handler, std::get<ReaderEnded>(message).connection_id);
        }
    }
    if (!in_hand_.done()) {
        handle(handler, in_hand_.take());
    }
    if (in_hand_.done() && in_hand_bytes_ > 0) {
        queue_->release(std::exchange(in_hand_bytes_, 0));
    }
    return true;
}

void QueuePoll::handle(PollHandler& handler, EventView event) {
    try {
        switch (event.kind) {
            case EventKind::line:
                handler.line(event.text);
                break;
            case EventKind::prompt:
                handler.prompt(event.text);
                break;
            case EventKind::error:
                // A connection the client replaced was stopped at the player's
                // word: its end is no failure to report.
                if (in_hand_connection_ == current_) {
                    handler.error(event.text);
                }
                break;
            case EventKind::server_echo_on:
            case EventKind::server_echo_off:
                // Whether the server echoes is a fact of its connection: an
                // older one's may not mask the entry of the one now current.
                if (in_hand_connection_ == current_) {
                    handler.server_echo(event.kind == EventKind::server_echo_on);
                }
                break;
            case EventKind::command_sent:
                reach_command(handler);
                break;
        }
    } catch (...) {
        if (on_failure_ == HandlerFailure::stop_program) {
            stop_program(event);
        }
        // Otherwise the event is given up; the next is handled as usual.
    }
}

void QueuePoll::reach_command(PollHandler& handler) {
    if (const auto echo = sent_.reached(in_hand_connection_)) {
        handler.command_sent(*echo);
    }
}

// Echoes whose place the reader never reached (it ended first) follow what
// it did post. Beyond them the end of a reader whose connection is no longer
// current changes nothing: a reconnect has already made a newer connection
// current.
void QueuePoll::hand_over_end(PollHandler& handler, std::uint64_t connection_id) {
    for (const SentCommand& echo : sent_.ended(connection_id)) {
        handler.command_sent(echo);
    }
    if (connection_id != current_) {
        return;
    }
    connected_->store(false);
    handler.connection_ended();
}
