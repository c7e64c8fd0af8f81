#pragma once

#include <chrono>
#include <optional>

// Lets the desktop's bell sound at most once a second, however many BELs a
// server sends. The time is passed in.
class BellLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds least_gap{1000};

    // Whether a bell asked for at `now` sounds.
    bool ring(Clock::time_point now) {
        if (last_ && now - *last_ < least_gap) {
            return false;
        }
        last_ = now;
        return true;
    }

  private:
    std::optional<Clock::time_point> last_;
};
