#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A text in double quotes with CR, ESC, the other control characters and the
// bytes above 126 spelled out ("\r", "\e", "\x07"), so that a stray CR or
// colour code is visible in a failure message.
inline std::string spelled_out(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            shown += "\\r";
        } else if (byte == 0x1b) {
            shown += "\\e";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + '"';
}
