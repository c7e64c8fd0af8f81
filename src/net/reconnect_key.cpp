/*
 * Remembers when it last asked; a press exactly 2 s later connects, a later one asks afresh.
 */
#include "net/reconnect_key.h"

ReconnectKey::Action ReconnectKey::press(bool connected, TimePoint now) {
    if (!connected || (asked_at_ && now - *asked_at_ <= confirm_window)) {
        asked_at_.reset();
        return Action::connect;
    }
    asked_at_ = now;
    return Action::ask_again;
}
