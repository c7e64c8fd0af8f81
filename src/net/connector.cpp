/*
 * Keeps one slot for the next connect attempt and a detached thread that empties it, both sides
 * changing the shared state under its mutex.
 */
#include "net/connector.h"

#include <system_error>
#include <thread>
#include <utility>

Connector::Connector(Resolver resolve) : state_(std::make_shared<State>(std::move(resolve))) {}

void Connector::submit(std::shared_ptr<ConnectAttempt> attempt) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->waiting = std::move(attempt);
        if (state_->running) {
            return;
        }
        state_->running = true;
    }
    try {
        std::thread([state = state_] { run(state); }).detach();
    } catch (const std::system_error&) {
        const std::lock_guard lock(state_->mutex);
        state_->running = false;
        state_->waiting.reset();
        throw;
    }
}

void Connector::run(const std::shared_ptr<State>& state) {
    for (;;) {
        std::shared_ptr<ConnectAttempt> attempt;
        {
            const std::lock_guard lock(state->mutex);
            // Finding the slot empty and clearing `running` share one lock, so a concurrent
            // submit() either gets its attempt taken here or starts a new thread.
            if (!state->waiting) {
                state->running = false;
                return;
            }
            attempt = std::move(state->waiting);
        }
        attempt->run(state->resolve);
    }
}
