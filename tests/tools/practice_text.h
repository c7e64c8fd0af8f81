#pragma once

#include <re2/re2.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/recogniser_table.h"

// Reads the practice server's output the way the client does: lines end in
// LF (CR LF here), packets sit on lines of their own, colour codes are
// removed before the client's recognisers look at a line.
namespace practice_text {

inline const std::string packet_start = "\x1b[999z";
inline const std::string packet_end = "\x1b[998z";

inline std::string clean(std::string text) {
    static const RE2 colour_code(R"(\x1b\[[0-9;]*m)");
    RE2::GlobalReplace(&text, colour_code, "");
    return text;
}

// The complete lines of the text, without their line ends; what follows the
// last line end (a prompt) is not among them.
inline std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        out.emplace_back(line);
        text.remove_prefix(end + 1);
    }
    return out;
}

// What follows the last line end: the prompt, when the text ends in one.
inline std::string tail(std::string_view text) {
    const auto end = text.rfind('\n');
    return std::string(end == std::string_view::npos ? text : text.substr(end + 1));
}

// The bodies of the lines that are exactly one packet.
inline std::vector<std::string> packets(std::string_view text) {
    std::vector<std::string> bodies;
    for (const std::string& line : lines(text)) {
        if (line.starts_with(packet_start) && line.ends_with(packet_end) &&
            line.size() > packet_start.size() + packet_end.size()) {
            bodies.push_back(line.substr(packet_start.size(),
                                         line.size() - packet_start.size() - packet_end.size()));
        }
    }
    return bodies;
}

// Every key:value field of every packet in the text; a later value wins.
inline std::map<std::string, std::string> packet_fields(std::string_view text) {
    std::map<std::string, std::string> fields;
    for (const std::string& body : packets(text)) {
        std::string_view rest = body;
        while (!rest.empty()) {
            const auto bar = rest.find('|');
            const std::string_view field = rest.substr(0, bar);
            const auto colon = field.find(':');
            if (colon != std::string_view::npos) {
                fields[std::string(field.substr(0, colon))] = std::string(field.substr(colon + 1));
            }
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
    }
    return fields;
}

// Whether the client, with its own recognisers, takes a line of the text
// for the end of a login; it looks at the line as it comes, colour codes and all.
inline bool has_login_line(std::string_view text) {
    static const RecogniserTable patterns;
    const std::vector<std::string> all = lines(text);
    return std::any_of(all.begin(), all.end(),
                       [](const std::string& line) { return patterns.is_login(line); });
}

// The client's own recognisers, as it searches the clean text of each line.
inline const RE2& prompt_pattern() {
    static const RE2 pattern(R"(HP:\s*(\d+)/(\d+)\s+SP:\s*(\d+)/(\d+))");
    return pattern;
}

}  // namespace practice_text
