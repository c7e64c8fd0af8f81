#include "app/console/frame_pacing.h"

#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::milliseconds frame_period{16};

}  // namespace

FramePacing::FramePacing(std::function<void()> show) : show_frame_(std::move(show)) {
    frame_timer_.setSingleShot(true);
    frame_timer_.setInterval(frame_period);
    QObject::connect(&frame_timer_, &QTimer::timeout, &frame_timer_, [this] {
        if (frame_due_) {
            show_frame();
        }
    });
}

bool FramePacing::take_appended() {
    return std::exchange(appended_, false);
}

void FramePacing::request_frame() {
    if (frame_timer_.isActive()) {
        frame_due_ = true;
    } else {
        show_frame();
    }
}

void FramePacing::show_frame() {
    frame_due_ = false;
    show_frame_();
    frame_timer_.start();
}
