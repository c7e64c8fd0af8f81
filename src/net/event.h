#pragma once

#include <string>

// What a reader hands to the UI thread: a complete line, text shown without
// a line end, or the end of the connection.
enum class EventKind { line, prompt, error };

struct Event {
    EventKind kind;
    std::string text;

    friend bool operator==(const Event&, const Event&) = default;
};
