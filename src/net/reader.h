#pragma once

#include <atomic>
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

// A reader posts the events of each received chunk as one batch, and its
// final error as a batch of one.
using ReaderMessage = std::variant<EventBatch, ReaderEnded>;
using ReaderQueue = MessageQueue<ReaderMessage>;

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

// The reader's body: receives on the link's connection while the client is
// connected, frames what arrives and posts the events; posts the error that
// ended it ("Disconnected" or "Connection error"), then its ReaderEnded.
// Text still held without a line end is dropped.
void read_mud(const ReaderLink& link);

// Runs read_mud on a detached thread, which never keeps the program alive.
// Throws std::system_error when no thread can be started.
std::thread::id start_reader(ReaderLink link);
