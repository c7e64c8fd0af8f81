#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "net/connection.h"
#include "net/endpoint.h"
#include "net/name_lookup.h"

// One click's connect: the name lookup, then a socket made for the address
// found, then the connect. It runs on a connect thread (see Connector); the
// UI thread either hears the outcome through `done` or abandons it.
class ConnectAttempt {
  public:
    // Called on the connect thread with the outcome and the socket made for
    // it, none when the lookup failed.
    using Done = std::function<void(std::shared_ptr<Connection> socket, const Failure& failure)>;

    ConnectAttempt(Endpoint endpoint, Done done);

    const Endpoint& endpoint() const { return endpoint_; }

    // Looks up, connects and reports; does nothing more once abandoned.
    void run(const Resolver& resolve);

    // Stops the attempt's socket, if it has one yet, and returns it. Once
    // this returns, `done` is not running and never will: whatever it refers
    // to may go away. (It may have run already, with an outcome that came
    // first.)
    std::shared_ptr<Connection> abandon();

  private:
    void report(const std::shared_ptr<Connection>& socket, const Failure& failure);

    const Endpoint endpoint_;
    std::mutex mutex_;
    Done done_;  // empty once abandoned
    std::shared_ptr<Connection> socket_;
};
