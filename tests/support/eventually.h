#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits until the condition holds or the time is up, looking every
// millisecond; returns the condition's last value. For tests without an
// event loop; the generous limit keeps a slow machine from failing a test
// that would pass given the time.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
