/*
 * Runs the task on its own thread: request sets a flag under the mutex, and serve wakes to act on
 * it.
 */
#include "net/background_task.h"

#include <utility>

BackgroundTask::BackgroundTask(std::function<void()> task)
    : task_(std::move(task)), thread_([this] { serve(); }) {}

BackgroundTask::~BackgroundTask() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundTask::request() {
    {
        const std::lock_guard lock(mutex_);
        asked_ = true;
    }
    wake_.notify_one();
}

void BackgroundTask::serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return asked_ || stopping_; });
        if (stopping_) {
            return;
        }
        asked_ = false;
        // Unlocked so that request need not wait for the task; asked_ is already cleared, so
        // asking meanwhile brings another run.
        lock.unlock();
        task_();
        lock.lock();
    }
}
