#pragma once

#include <ostream>

#include "net/event.h"
#include "support/spelled_out.h"

// Shows an event in test failures with its control characters spelled out,
// so that a stray CR or ESC is visible.
inline void PrintTo(const Event& event, std::ostream* out) {
    switch (event.kind) {
        case EventKind::line:
            *out << "line ";
            break;
        case EventKind::prompt:
            *out << "prompt ";
            break;
        case EventKind::error:
            *out << "error ";
            break;
        case EventKind::server_echo_on:
            *out << "server echo on";
            break;
        case EventKind::server_echo_off:
            *out << "server echo off";
            break;
        case EventKind::command_sent:
            *out << "command sent";
            break;
    }
    *out << spelled_out(event.text);
}
