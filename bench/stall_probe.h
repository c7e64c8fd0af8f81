#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

// A timer every 5 ms on the UI thread: the longest gap between two of its
// ticks is the longest stretch in which the event loop could not answer the
// player (take a key, paint the window). `on_tick` runs at every tick, for a
// benchmark that samples something as it goes.
class StallProbe {
  public:
    StallProbe() {
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            longest_ms_ = std::max(longest_ms_, since_tick_.restart());
            if (on_tick) {
                on_tick();
            }
        });
    }

    void start() {
        since_tick_.start();
        ticker_.start(5);
    }
    void stop() { ticker_.stop(); }

    qint64 longest_ms() const { return longest_ms_; }

    std::function<void()> on_tick;

  private:
    QTimer ticker_;
    QElapsedTimer since_tick_;
    qint64 longest_ms_ = 0;
};
