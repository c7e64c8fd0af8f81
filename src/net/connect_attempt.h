#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "net/connection.h"
#include "net/endpoint.h"

// One connect under way on a thread of its own, so that a slow name lookup
// or a host that never answers holds up no one. The thread that starts it
// either hears the outcome through `done` or abandons it.
class ConnectAttempt {
    struct Private {};

  public:
    // Called on the connect thread with the outcome.
    using Done = std::function<void(const Failure&)>;

    // Starts connecting `connection` on a detached thread, which never keeps
    // the program alive. Throws std::system_error when no thread can be
    // started.
    static std::shared_ptr<ConnectAttempt> start(std::shared_ptr<Connection> connection,
                                                 Endpoint endpoint, Done done);

    ConnectAttempt(Private, std::shared_ptr<Connection> connection, Endpoint endpoint, Done done);

    const Endpoint& endpoint() const { return endpoint_; }

    // Stops the connect's socket. Once this returns, `done` is not running
    // and never will: whatever it refers to may go away. (It may have run
    // already, with an outcome that came first.)
    void abandon();

  private:
    void run();

    const std::shared_ptr<Connection> connection_;
    const Endpoint endpoint_;
    std::mutex mutex_;
    Done done_;  // empty once abandoned
};
