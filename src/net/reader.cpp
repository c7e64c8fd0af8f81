#include "net/reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "net/stream_framer.h"

namespace {

enum class Ending { none, disconnected, failed };

// As long as a receive may wait: a reader that waits for room notices a stop
// no later than one that waits for data.
constexpr std::chrono::milliseconds room_wait{100};

void post_events(const ReaderLink& link, EventBatch events) {
    // Text held without a line end completes nothing; the queue need not
    // hear of it.
    if (!events.empty()) {
        link.queue->post(ConnectionEvents{link.connection_id, std::move(events)});
    }
}

// The receive waits no longer than the quiet spell of held text has left,
// so a question shows when its spell ends, not at the next time-out.
std::optional<std::chrono::milliseconds> quiet_wait(StreamFramer& framer) {
    const auto due = framer.quiet_due();
    if (!due) {
        return std::nullopt;
    }
    const auto left = *due - std::chrono::steady_clock::now();
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(left, left.zero()));
}

// A send the UI thread marked ends the text held when the reader takes the
// mark: the server sent that text first, and what the reader receives from
// now on may be its reply. Each send whose echo waits gets a command_sent
// event after it.
void answer_sends(const ReaderLink& link, StreamFramer& framer) {
    const Connection::SendMarks marks = link.connection->take_send_marks();
    if (marks.sends == 0) {
        return;
    }
    EventBatch events = framer.command_sent();
    for (std::uint64_t i = 0; i < marks.answers; ++i) {
        events.add(EventKind::command_sent, {});
    }
    post_events(link, std::move(events));
}

// The stream ended: what is held goes out as a last line, and sends marked
// meanwhile follow it.
void end_stream(const ReaderLink& link, StreamFramer& framer) {
    post_events(link, framer.finish());
    answer_sends(link, framer);
}

// One receive, with the marks taken where what it brings cannot be from
// before them. While text is held the wait is a poll() that a mark ends and
// the quiet spell cuts short. Otherwise it is a plain receive, the cheapest
// wait there is: a send marked during it finds no held text, and a mark that
// asks for an answer (events wait for the UI thread) is answered when the
// receive returns.
Connection::ReceiveResult receive_turn(const ReaderLink& link, StreamFramer& framer,
                                       std::span<char> buffer) {
    Connection& socket = *link.connection;
    // Marks given while the reader was busy go before anything more comes.
    answer_sends(link, framer);
    if (!framer.holding()) {
        const auto got = socket.receive(buffer.data(), buffer.size());
        socket.set_text_pending(got.outcome == Connection::Received::data);
        // Before the chunk is framed: it may be the reply to a send.
        answer_sends(link, framer);
        return got;
    }
    const bool readable = socket.wait_to_receive(quiet_wait(framer));
    answer_sends(link, framer);
    if (!readable) {
        return {Connection::Received::timed_out};
    }
    return socket.receive(buffer.data(), buffer.size());
}

Ending receive_and_post(const ReaderLink& link) {
    StreamFramer framer;
    Connection& socket = *link.connection;
    std::array<char, receive_size> buffer{};
    while (link.connected->load()) {
        // Waiting, the reader has posted all it framed; a send marked now
        // is taken before anything more is framed.
        socket.set_text_pending(framer.holding());
        if (!link.queue->wait_for_room(reader_backlog_limit, room_wait)) {
            // Ends as a receive on the stopped socket would.
            if (socket.stopped()) {
                return Ending::failed;
            }
            continue;
        }
        const auto got = receive_turn(link, framer, buffer);
        const auto now = std::chrono::steady_clock::now();
        switch (got.outcome) {
            case Connection::Received::timed_out:
                break;
            case Connection::Received::closed:
                end_stream(link, framer);
                return Ending::disconnected;
            case Connection::Received::failed:
                end_stream(link, framer);
                return Ending::failed;
            case Connection::Received::data:
                post_events(link, framer.feed(std::string_view(buffer.data(), got.size), now));
                break;
        }
        // A question that ends without a line end shows once the server has
        // been quiet a while.
        post_events(link, framer.quiet(now));
    }
    return Ending::none;
}

}  // namespace

void read_mud(const ReaderLink& link) {
    Ending ending = Ending::failed;
    try {
        ending = receive_and_post(link);
    } catch (const std::exception&) {
        // Out of memory while framing: end like a failed receive.
    }
    if (ending == Ending::disconnected) {
        post_events(link, EventBatch(EventKind::error, "Disconnected"));
    } else if (ending == Ending::failed && link.connected->load()) {
        post_events(link, EventBatch(EventKind::error, "Connection error"));
    }
    link.queue->post(ReaderEnded{link.connection_id});
}

std::thread::id start_reader(ReaderLink link) {
    std::thread reader([link = std::move(link)] { read_mud(link); });
    const std::thread::id id = reader.get_id();
    reader.detach();
    return id;
}
