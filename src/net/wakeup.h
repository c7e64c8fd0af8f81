#pragma once

// Wakes a thread that waits in poll() on another's behalf: an eventfd that
// is readable from a signal until it is cleared. Signals before a clear
// count as one. Without a descriptor (the system had none to give) it does
// nothing, and the waiting side falls back on its time-out.
class Wakeup {
  public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Any thread.
    void signal() const;
    // The waiting thread, once woken, before it looks for what woke it, so
    // that a signal given while it looks wakes it again.
    void clear() const;
    // For poll() or a QSocketNotifier; -1 when there is none.
    int descriptor() const { return fd_; }

  private:
    const int fd_;
};
