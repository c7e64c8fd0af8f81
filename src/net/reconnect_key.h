#pragma once

#include <chrono>
#include <optional>

// The reconnect key's rule. A reconnect drops the character the game is
// playing, so while connected the key only asks to be pressed again, and a
// second press within confirm_window reconnects; not connected, one press
// connects. The button has no such rule: a click is deliberate.
class ReconnectKey {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::seconds confirm_window{2};

    enum class Action { connect, ask_again };

    // What a press at `now` does.
    Action press(bool connected, TimePoint now);
    // A connect made otherwise: a press after it starts afresh.
    void forget() { asked_at_.reset(); }

  private:
    std::optional<TimePoint> asked_at_;
};
