#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <variant>

#include "net/connection.h"
#include "net/event_batch.h"
#include "net/message_queue.h"

// The end of one connection's reader, handed to the UI thread after the
// reader's last event, so that the UI thread sees the final error first.
struct ReaderEnded {
    std::uint64_t connection_id;

    friend bool operator==(const ReaderEnded&, const ReaderEnded&) = default;
};

// Events of one connection: a reader posts those of each received chunk
// together, and its final error alone.
struct ConnectionEvents {
    std::uint64_t connection_id = 0;
    EventBatch events;
};

using ReaderMessage = std::variant<ConnectionEvents, ReaderEnded>;

// What a message holds back of the reader's backlog: events their footprint.
struct ReaderMessageBytes {
    std::size_t operator()(const ReaderMessage& message) const {
        const auto* posted = std::get_if<ConnectionEvents>(&message);
        return posted == nullptr ? 0 : posted->events.footprint();
    }
};
using ReaderQueue = MessageQueue<ReaderMessage, ReaderMessageBytes>;

// Everything a reader touches, each part co-owned with the UI thread. A
// reader holds no pointer to the client or to any widget, so one that is
// still running when the window closes touches nothing freed.
struct ReaderLink {
    std::shared_ptr<Connection> connection;
    std::shared_ptr<ReaderQueue> queue;
    std::shared_ptr<const std::atomic<bool>> connected;
    std::uint64_t connection_id = 0;
};

inline constexpr std::size_t receive_size = 4096;

// A reader receives nothing more while events of this many bytes wait for
// the UI thread (posted and not yet handled); the server's writes then stall
// under TCP flow control instead of the client's memory growing. At most one
// more chunk's events go beyond it.
inline constexpr std::size_t reader_backlog_limit = std::size_t{4} << 20;

// The reader's body: receives on the link's connection while the client is
// connected, frames what arrives and posts the events; posts the error that ended it
// ("Disconnected" or "Connection error"), then its ReaderEnded. Text still held without a line end
// when the stream ends or fails is posted as a last line before the error, and a question held
// through a quiet spell is posted as a prompt when the spell ends (a receive waits no longer).
// A send the UI thread marks on the connection (which ends the reader's wait while it holds text)
// ends the text then held, posted as a prompt, and, where the send's echo waits, is posted as a
// command_sent event after it. While the backlog is full it waits, and a stop or the end of
// `connected` still ends it within a tenth of a second.
void read_mud(const ReaderLink& link);

// Runs read_mud on a detached thread, which never keeps the program alive.
// Throws std::system_error when no thread can be started.
std::thread::id start_reader(ReaderLink link);
