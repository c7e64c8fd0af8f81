#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs a task on a thread of its own each time it is asked to, so that the
// one who asks never waits for it. Asks that come while the task runs make it
// run once more afterwards. Between runs the thread sleeps; going away waits
// for a run under way and drops one only asked for.
class BackgroundTask {
  public:
    explicit BackgroundTask(std::function<void()> task);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void request();

  private:
    void serve();

    std::function<void()> task_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool asked_ = false;
    bool stopping_ = false;
    // Last: it starts once everything it reads is made.
    std::thread thread_;
};
