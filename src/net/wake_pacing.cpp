#include "net/wake_pacing.h"

#include <algorithm>

void WakePacing::handed_over(Clock::time_point now) {
    // Passes at the poll's pace come a stream period apart, give or take
    // the timer's slack: only a longer gap ends the stream.
    if (!last_ || now - *last_ >= 2 * stream_period) {
        stream_start_ = now;
    }
    last_ = now;
}

std::chrono::milliseconds WakePacing::delay(Clock::time_point now) const {
    if (!last_) {
        return std::chrono::milliseconds::zero();
    }
    const Clock::duration spacing =
        now - stream_start_ < stream_period ? frame_period : stream_period;
    const Clock::duration left = *last_ + spacing - now;
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(left, left.zero()));
}

bool WakePacing::streaming(Clock::time_point now) const {
    return last_ && now - stream_start_ >= stream_period;
}
