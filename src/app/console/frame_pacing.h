#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

// Paces the console's frames. Appends are shown at once when no frame was
// shown within the last period, else together when it ends: text that
// arrives faster than the screen refreshes costs no paint of its own.
// Appends made while a batch is open wait for the batch to close.
class FramePacing {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds period{16};

    // `show` shows what was appended: the scroll bar and the rows. `now`
    // tells the time frames are paced by.
    explicit FramePacing(std::function<void()> show,
                         std::function<Clock::time_point()> now = Clock::now);

    void open_batch() { ++open_batches_; }
    // True when the last batch closed.
    bool close_batch() { return --open_batches_ == 0; }
    bool in_batch() const { return open_batches_ > 0; }

    void appended() { appended_ = true; }
    // Whether text was appended since it was last taken.
    bool take_appended();
    // Shows a frame now, or when the period since the last one ends.
    void request_frame();
    // A frame is asked for and not shown yet; it is within the period.
    bool frame_pending() const { return frame_timer_.isActive(); }

  private:
    void show_frame();

    std::function<void()> show_frame_;
    std::function<Clock::time_point()> now_;
    int open_batches_ = 0;
    bool appended_ = false;
    // Armed only for a frame that waits: a stream shown once a poll would
    // otherwise wake the program once more after each of its frames.
    QTimer frame_timer_;
    std::optional<Clock::time_point> last_frame_;
};
