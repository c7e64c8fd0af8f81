#include "game/line_text.h"

namespace {

// Where a packet stands in a line: its start marker's position and the end
// of its end marker.
struct PacketSpan {
    std::size_t begin;
    std::size_t end;
};

// The leftmost packet at or after `from`: a start marker, the shortest
// non-empty body without LF, an end marker; what the pattern
// "\x1b\[999z(.+?)\x1b\[998z" finds. Scanned by hand rather than by the
// pattern because a packet's body can be a megabyte long, and the pattern
// engine would walk it once to find the match and again for the group.
// Each marker and LF is looked for once from where the last search ended,
// so the scan is linear in the line.
std::optional<PacketSpan> find_packet(std::string_view line, std::size_t from) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t end_marker = none;
    for (std::size_t start = line.find(packet_start_marker, from); start != none;) {
        const std::size_t body = start + packet_start_marker.size();
        if (end_marker == none || end_marker < body + 1) {
            end_marker = line.find(packet_end_marker, body + 1);
        }
        if (end_marker == none) {
            return std::nullopt;  // no later start can find an end either
        }
        const std::size_t line_feed = line.find('\n', body);
        if (line_feed == none || line_feed > end_marker) {
            return PacketSpan{start, end_marker + packet_end_marker.size()};
        }
        // Every start before the LF would have to reach past it.
        start = line.find(packet_start_marker, line_feed + 1);
    }
    return std::nullopt;
}

// The length of the colour code that `text` starts with, 0 when it starts
// with none: ESC "[", digits and ";", "m".
std::size_t colour_code_length(std::string_view text) {
    if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') {
        return 0;
    }
    std::size_t at = 2;
    while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == ';')) {
        ++at;
    }
    return at < text.size() && text[at] == 'm' ? at + 1 : 0;
}

}  // namespace

std::optional<std::string_view> first_packet_body(std::string_view line) {
    const std::optional<PacketSpan> packet = find_packet(line, 0);
    if (!packet) {
        return std::nullopt;
    }
    const std::size_t body = packet->begin + packet_start_marker.size();
    return line.substr(body, packet->end - packet_end_marker.size() - body);
}

std::string without_packets(std::string_view line) {
    std::string text;
    std::size_t kept = 0;
    for (auto packet = find_packet(line, 0); packet; packet = find_packet(line, packet->end)) {
        text.append(line.substr(kept, packet->begin - kept));
        kept = packet->end;
    }
    text.append(line.substr(kept));
    return text;
}

// Codes are removed left to right, each scan resuming after the code it
// removed, and no code holds an ESC but its first, so every byte is looked
// at a bounded number of times.
std::string_view without_colour_codes(std::string_view line, std::string& kept) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t copied = 0;  // what comes before it is kept or removed
    kept.clear();
    for (std::size_t escape = line.find('\x1b'); escape != none;) {
        const std::size_t length = colour_code_length(line.substr(escape));
        if (length == 0) {
            escape = line.find('\x1b', escape + 1);
            continue;
        }
        kept.append(line.substr(copied, escape - copied));
        copied = escape + length;
        escape = line.find('\x1b', copied);
    }
    if (copied == 0) {
        return line;
    }
    kept.append(line.substr(copied));
    return kept;
}
