#pragma once

#include <memory>
#include <mutex>

#include "net/connect_attempt.h"
#include "net/name_lookup.h"

// Runs a window's connect attempts one at a time on a single connect thread.
//
// A name lookup cannot be cut short: a resolver that hangs keeps its thread
// however the attempt is abandoned. So there is never more than one such
// thread: an attempt submitted while the thread is busy waits for it, and a
// newer attempt takes a waiting one's place. Abandoning the busy attempt
// (as a new click does) lets the thread move on as soon as its lookup or
// connect returns.
class Connector {
  public:
    explicit Connector(Resolver resolve);

    // Throws std::system_error when no thread can be started.
    void submit(std::shared_ptr<ConnectAttempt> attempt);

  private:
    // Shared with the connect thread, which may outlive the window.
    struct State {
        explicit State(Resolver resolver) : resolve(std::move(resolver)) {}
        const Resolver resolve;
        std::mutex mutex;
        std::shared_ptr<ConnectAttempt> waiting;
        bool running = false;
    };
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
