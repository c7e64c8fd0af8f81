#pragma once

#include <string>

// What a reader hands to the UI thread: a complete line, text shown without
// a line end, the end of the connection, the server taking over the echo
// of what is typed (a password follows) and giving it back, or the place in
// the stream where the player sent a command; those three carry no text.
enum class EventKind { line, prompt, error, server_echo_on, server_echo_off, command_sent };

struct Event {
    EventKind kind;
    std::string text;

    friend bool operator==(const Event&, const Event&) = default;
};
