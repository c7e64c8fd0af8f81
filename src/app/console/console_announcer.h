#pragma once

#include <cstddef>
#include <functional>

#include "app/console/accessible_text_window.h"

class QAccessibleEvent;
class QObject;

// Tells screen readers what the console's appends changed in the window of
// newest text they see, the window held only while events have a listener.
class ConsoleAnnouncer {
  public:
    using Events = std::function<void(QAccessibleEvent& event)>;

    // The console's window: up to this many UTF-16 code units (a few
    // thousand lines), so that no change screen readers are told of passes
    // 1 MiB, even as UTF-8 on the bus.
    static constexpr std::size_t window_units = std::size_t{256} << 10;
    // Characters announced as inserted at most per batch: when a pass brings
    // more, the window is emptied and its newest lines within this are
    // announced.
    static constexpr std::size_t announced_units = std::size_t{64} << 10;

    // Events come from `console`; they go to `events` when it is set, else
    // to Qt's accessibility while it is active.
    ConsoleAnnouncer(QObject& console, const Events& events, const Scrollback& text,
                     std::size_t most_units, std::size_t most_inserted)
        : console_(console), events_(events), window_(text, most_units, most_inserted) {}

    // The window, held from now on.
    const AccessibleTextWindow& window();
    std::size_t held_bytes() const { return window_.held_bytes(); }

    // After a batch of appends.
    void announce_appended();

  private:
    void send(QAccessibleEvent& event) const;

    QObject& console_;
    const Events& events_;
    AccessibleTextWindow window_;
};
