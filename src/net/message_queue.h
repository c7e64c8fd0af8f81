#pragma once

#include <deque>
#include <mutex>
#include <utility>

// Unbounded first-in first-out queue between threads: readers post, the UI
// thread takes. Values are moved in and out; nothing is shared by reference.
template <typename T>
class MessageQueue {
  public:
    void post(T value) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }

    // Takes the oldest value into `out`; false when the queue is empty.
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

  private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};
