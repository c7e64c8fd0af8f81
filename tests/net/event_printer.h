#pragma once

#include <cstdio>
#include <ostream>

#include "net/event.h"

// Shows an event in test failures with its control characters spelled out,
// so that a stray CR or ESC is visible.
inline void PrintTo(const Event& event, std::ostream* out) {
    switch (event.kind) {
        case EventKind::line:
            *out << "line \"";
            break;
        case EventKind::prompt:
            *out << "prompt \"";
            break;
        case EventKind::error:
            *out << "error \"";
            break;
    }
    for (const char c : event.text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            *out << "\\r";
        } else if (byte == 0x1b) {
            *out << "\\e";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            *out << escaped;
        } else {
            *out << c;
        }
    }
    *out << '"';
}
