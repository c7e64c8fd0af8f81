#pragma once

#include <cstddef>
#include <functional>

// Hands back to the system the memory a drained backlog of events leaves.
//
// The reader makes its events on its own thread, and the C library keeps
// what is freed of them in that thread's heap, where a few small blocks
// still in use keep it from shrinking: after a flood, megabytes of it stay
// resident, a fifth as much again as the console holds. So once a backlog
// of at least `large` bytes has drained, free memory is returned; ordinary
// play never builds such a backlog.
//
// `release` runs on the caller's thread, the UI thread: it should hand the
// work to another (a BackgroundTask), since returning the free memory of a
// long session's heap takes tens of milliseconds.
class BacklogMemory {
  public:
    static constexpr std::size_t large = std::size_t{1} << 20;

    explicit BacklogMemory(std::function<void()> release);

    // The bytes still waiting after a pass of the poll.
    void after_pass(std::size_t waiting);

    // Returns the free memory of every heap to the system, where the C
    // library can.
    static void release_free_memory();

  private:
    std::function<void()> release_;
    std::size_t largest_ = 0;
};
