#include "net/connect_attempt.h"

#include <thread>
#include <utility>

std::shared_ptr<ConnectAttempt> ConnectAttempt::start(std::shared_ptr<Connection> connection,
                                                      Endpoint endpoint, Done done) {
    auto attempt = std::make_shared<ConnectAttempt>(Private{}, std::move(connection),
                                                    std::move(endpoint), std::move(done));
    std::thread([attempt] { attempt->run(); }).detach();
    return attempt;
}

ConnectAttempt::ConnectAttempt(Private, std::shared_ptr<Connection> connection, Endpoint endpoint,
                               Done done)
    : connection_(std::move(connection)), endpoint_(std::move(endpoint)), done_(std::move(done)) {}

void ConnectAttempt::run() {
    const Failure failure = connection_->connect(endpoint_.host, endpoint_.port);
    // Under the lock, so that abandon() cannot return while `done` runs.
    const std::lock_guard lock(mutex_);
    if (done_) {
        done_(failure);
    }
}

void ConnectAttempt::abandon() {
    {
        // First, so that the failure the stop causes is not reported.
        const std::lock_guard lock(mutex_);
        done_ = nullptr;
    }
    connection_->stop();
}
