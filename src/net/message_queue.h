#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include "net/wakeup.h"

// First-in first-out queue between threads: readers post, the UI thread
// takes. Values are moved in and out; nothing is shared by reference.
//
// A post to an empty queue signals `wakeup()`, so the consumer can sleep
// until there is something to take instead of looking on a timer; posts to
// a queue that still holds values need not wake it again.
//
// The queue also keeps count of the bytes that wait for the consumer: each
// value weighs what `Weight` says, which counts from its post until the
// consumer has done with it and releases it, so a producer can hold back
// while the consumer is behind.
template <typename T, typename Weight>
class MessageQueue {
  public:
    static std::size_t weight_of(const T& value) { return Weight{}(value); }

    void post(T value) {
        const std::size_t bytes = weight_of(value);
        bool was_empty = false;
        {
            const std::lock_guard lock(mutex_);
            was_empty = items_.empty();
            items_.push_back(std::move(value));
            waiting_bytes_ += bytes;
        }
        if (was_empty) {
            wakeup_.signal();
        }
    }

    const Wakeup& wakeup() const { return wakeup_; }

    // Takes the oldest value into `out`; false when the queue is empty. Its
    // bytes still count until they are released.
    bool take(T& out) {
        const std::lock_guard lock(mutex_);
        if (items_.empty()) {
            return false;
        }
        out = std::move(items_.front());
        items_.pop_front();
        return true;
    }

    bool empty() const {
        const std::lock_guard lock(mutex_);
        return items_.empty();
    }

    // The consumer has done with values that weigh `bytes` in all.
    void release(std::size_t bytes) {
        {
            const std::lock_guard lock(mutex_);
            waiting_bytes_ -= bytes;
        }
        room_.notify_all();
    }

    std::size_t waiting_bytes() const {
        const std::lock_guard lock(mutex_);
        return waiting_bytes_;
    }

    // Waits at most `timeout` for fewer than `limit` bytes to be waiting;
    // true when they are.
    bool wait_for_room(std::size_t limit, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        ++producers_waiting_;
        const bool room = room_.wait_for(lock, timeout, [&] { return waiting_bytes_ < limit; });
        --producers_waiting_;
        return room;
    }

    // How many producers are held back in wait_for_room right now.
    int producers_waiting() const {
        const std::lock_guard lock(mutex_);
        return producers_waiting_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<T> items_;
    std::size_t waiting_bytes_ = 0;
    int producers_waiting_ = 0;
    Wakeup wakeup_;
};
