#pragma once

namespace practice {

// Turns SIGINT and SIGTERM into a readable pipe, so that the accept loop can
// wait for them with poll() and shut down in order. Also ignores SIGPIPE:
// a client that vanishes must not end the server. One at a time.
class ShutdownSignal {
  public:
    ShutdownSignal();
    ~ShutdownSignal();
    ShutdownSignal(const ShutdownSignal&) = delete;
    ShutdownSignal& operator=(const ShutdownSignal&) = delete;

    // Readable once a signal has arrived.
    int fd() const { return read_fd_; }

  private:
    int read_fd_ = -1;
};

}  // namespace practice
