#pragma once

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// Unbounded first-in first-out queue between threads: readers post, the UI
// thread takes. Values are moved in and out; nothing is shared by reference.
template <typename T>
class MessageQueue {
  public:
    void post(T value) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(value));
    }

    // Posts several values at once, in order, under one lock.
    template <typename U>
    void post_all(std::vector<U>&& values) {
        const std::lock_guard lock(mutex_);
        for (U& value : values) {
            items_.push_back(T(std::move(value)));
        }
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
