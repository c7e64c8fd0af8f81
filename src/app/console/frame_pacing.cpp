/*
 * Shows a requested frame at once when a full period has passed since the last one, and otherwise
 * arms a single-shot timer for the rest; requests made while it runs join that frame.
 */
#include "app/console/frame_pacing.h"

#include <utility>

FramePacing::FramePacing(std::function<void()> show, std::function<Clock::time_point()> now)
    : show_frame_(std::move(show)), now_(std::move(now)) {
    frame_timer_.setSingleShot(true);
    QObject::connect(&frame_timer_, &QTimer::timeout, &frame_timer_, [this] { show_frame(); });
}

bool FramePacing::take_appended() {
    return std::exchange(appended_, false);
}

void FramePacing::request_frame() {
    if (frame_timer_.isActive()) {
        return;
    }
    // Before the first frame a whole period counts as passed, so that frame does not wait.
    const Clock::duration since = last_frame_ ? now_() - *last_frame_ : period;
    if (since >= period) {
        show_frame();
        return;
    }
    // Rounded up so the timer is not set short of the period: 5.3 ms after a frame, 10.7 ms remain
    // and 11 are set.
    frame_timer_.start(std::chrono::ceil<std::chrono::milliseconds>(period - since));
}

void FramePacing::show_frame() {
    // The time is taken before the callback, so the period runs from the frame's start and a
    // request made inside the callback waits for the timer.
    last_frame_ = now_();
    show_frame_();
}
