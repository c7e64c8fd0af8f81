#pragma once

namespace practice {

// The server's listening socket on 127.0.0.1. Only this machine can reach the
// practice server.
class Listener {
  public:
    // Port 0 takes any free port. Throws std::system_error when the port
    // cannot be had.
    explicit Listener(int port);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int fd() const { return fd_; }
    int port() const { return port_; }

    // A newly connected client's socket, or -1 when none is waiting.
    int accept_client() const;

  private:
    int fd_;
    int port_ = 0;
};

}  // namespace practice
