#pragma once

#include <chrono>
#include <optional>

#include "net/queue_poll.h"

// When a pass that a reader's post woke runs. The first text after a pause
// is handed over the moment it comes, so it is drawn at once; text that
// keeps coming is handed over at most once a frame period and, once it has
// come for a stream period, at the poll's own pace: a stream then costs the
// passes, and the frames, it did when the poll alone brought it.
class WakePacing {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds frame_period{16};
    static constexpr std::chrono::milliseconds stream_period = QueuePoll::period;

    // A pass handed events over at `now`.
    void handed_over(Clock::time_point now);
    // How long after `now` a pass woken at `now` is to run.
    std::chrono::milliseconds delay(Clock::time_point now) const;
    // Text has come for a stream period by `now`, the time of the last pass
    // that handed events over: until a stream period after it, a wake would
    // only wait for it.
    bool streaming(Clock::time_point now) const;

  private:
    std::optional<Clock::time_point> last_;
    // The first pass of the stream: after a pause of two stream periods.
    Clock::time_point stream_start_{};
};
