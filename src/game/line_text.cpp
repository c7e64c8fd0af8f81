#include "game/line_text.h"

#include "game/game_pattern.h"

namespace {

const RE2& first_packet_pattern() {
    static const RE2 pattern(R"(\x1b\[999z(.+?)\x1b\[998z)", game_pattern_options());
    return pattern;
}

const RE2& any_packet_pattern() {
    static const RE2 pattern(R"(\x1b\[999z.+?\x1b\[998z)", game_pattern_options());
    return pattern;
}

const RE2& colour_code_pattern() {
    static const RE2 pattern(R"(\x1b\[[0-9;]*m)", game_pattern_options());
    return pattern;
}

std::string without(std::string_view line, const RE2& pattern) {
    std::string text(line);
    // Both patterns begin with ESC; most lines have none and need no search.
    if (text.find('\x1b') != std::string::npos) {
        RE2::GlobalReplace(&text, pattern, "");
    }
    return text;
}

}  // namespace

std::optional<std::string_view> first_packet_body(std::string_view line) {
    re2::StringPiece body;
    if (!RE2::PartialMatch(as_piece(line), first_packet_pattern(), &body)) {
        return std::nullopt;
    }
    return as_view(body);
}

std::string without_packets(std::string_view line) {
    return without(line, any_packet_pattern());
}

std::string without_colour_codes(std::string_view line) {
    return without(line, colour_code_pattern());
}
