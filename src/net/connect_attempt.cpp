#include "net/connect_attempt.h"

#include <utility>

ConnectAttempt::ConnectAttempt(Endpoint endpoint, Done done)
    : endpoint_(std::move(endpoint)), done_(std::move(done)) {}

void ConnectAttempt::run(const Resolver& resolve) {
    {
        // One abandoned while it waited for the thread is not looked up.
        const std::lock_guard lock(mutex_);
        if (!done_) {
            return;
        }
    }
    const LookupResult found = resolve(endpoint_.host, endpoint_.port);
    std::shared_ptr<Connection> socket;
    {
        const std::lock_guard lock(mutex_);
        if (!done_) {
            return;
        }
        if (found.failure) {
            done_(nullptr, found.failure);
            return;
        }
        // Made only now, so a lookup that never returns holds no descriptor;
        // made under the lock, so that abandon() stops it.
        socket_ = std::make_shared<Connection>();
        socket = socket_;
    }
    report(socket, socket->connect(found.address));
}

// Under the lock, so that abandon() cannot return while `done` runs.
void ConnectAttempt::report(const std::shared_ptr<Connection>& socket, const Failure& failure) {
    const std::lock_guard lock(mutex_);
    if (done_) {
        done_(socket, failure);
    }
}

std::shared_ptr<Connection> ConnectAttempt::abandon() {
    std::shared_ptr<Connection> socket;
    {
        // First, so that the failure the stop causes is not reported.
        const std::lock_guard lock(mutex_);
        done_ = nullptr;
        socket = socket_;
    }
    if (socket) {
        socket->stop();
    }
    return socket;
}
