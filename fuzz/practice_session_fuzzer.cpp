// Whatever a client sends, in whatever chunks, the practice server's session
// answers without crashing, in ASCII only, with each packet on a line of its
// own. The first byte sets the chunk size; the clock moves a quarter second
// per chunk, so wars come and go on the way.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "practice_server/game_session.h"
#include "practice_server/input_lines.h"
#include "practice_server/mip_packet.h"

using namespace practice;

namespace {

bool ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool packets_on_lines_of_their_own(std::string_view text) {
    for (auto start = text.find(MipPacket::start_marker); start != std::string_view::npos;
         start = text.find(MipPacket::start_marker, start + 1)) {
        if (start != 0 && text[start - 1] != '\n') {
            return false;
        }
        const auto line_end = text.find('\n', start);
        const auto end = text.find(MipPacket::end_marker, start);
        if (line_end == std::string_view::npos || end == std::string_view::npos ||
            end + MipPacket::end_marker.size() + 1 != line_end) {
            return false;
        }
    }
    return true;
}

void check(std::string_view sent) {
    if (!ascii(sent) || !packets_on_lines_of_their_own(sent)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = data[0] % 64 + 1;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    Roster roster;
    GameSession session{WarSchedule{std::chrono::seconds{1}}, roster};
    InputLineReader reader;
    std::chrono::milliseconds now{0};
    check(session.greeting());
    while (!input.empty()) {
        const std::string_view piece = input.substr(0, chunk);
        input.remove_prefix(piece.size());
        now += std::chrono::milliseconds{250};
        for (const InputLine& line : reader.feed(piece)) {
            const Reply reply = session.handle(line, now);
            check(reply.text);
            if (reply.close) {
                return 0;
            }
        }
        check(session.tick(now));
    }
    return 0;
}
