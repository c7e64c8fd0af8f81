#include "net/reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <optional>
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

Ending receive_and_post(const ReaderLink& link) {
    StreamFramer framer;
    std::array<char, receive_size> buffer{};
    while (link.connected->load()) {
        if (!link.queue->wait_for_room(reader_backlog_limit, room_wait)) {
            // Ends as a receive on the stopped socket would.
            if (link.connection->stopped()) {
                return Ending::failed;
            }
            continue;
        }
        const auto got = link.connection->receive(buffer.data(), buffer.size(), quiet_wait(framer));
        const auto now = std::chrono::steady_clock::now();
        switch (got.outcome) {
            case Connection::Received::timed_out:
                break;
            case Connection::Received::closed:
                post_events(link, framer.finish());
                return Ending::disconnected;
            case Connection::Received::failed:
                post_events(link, framer.finish());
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
