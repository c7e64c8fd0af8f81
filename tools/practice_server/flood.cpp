/*
 * Produces a long run of game-like text in chunks, where each line depends only on its index, so
 * two runs with the same settings give the same bytes. next_chunk drives append_line and alone
 * moves the index on, mixing painted sayings with prompts and status packets.
 */
#include "practice_server/flood.h"

#include <array>
#include <string_view>

#include "practice_server/ansi.h"
#include "practice_server/mip_packet.h"
#include "practice_server/world.h"

namespace practice {

namespace {

constexpr std::array<std::string_view, 6> colours = {ansi::red,  ansi::green,   ansi::yellow,
                                                     ansi::blue, ansi::magenta, ansi::cyan};
constexpr std::array<std::string_view, 5> sayings = {
    "swings a rusty blade and misses by a hair.",
    "shouts across the square about the coming war.",
    "drinks a heal and looks a little less pale.",
    "vanishes in a flash of teleport light.",
    "throws a glob of poison that hisses on the stones.",
};
constexpr int max_hp = 100;
constexpr int max_sp = 80;

}  // namespace

std::string FloodText::next_chunk(std::size_t size) {
    std::string out;
    out.reserve(size + 256);
    // size is a goal, not a limit: the last line is finished even if it runs past, which the extra
    // 256 bytes reserved allow for. It must be above zero, or the index would not advance.
    while (!done() && out.size() < size) {
        append_line(out);
        if (go_ahead_ && next_ % 10 == 9) {
            // Telnet's IAC GA, sent after the lines that carry a packet.
            out += "\xff\xf9";
        }
        ++next_;
    }
    return out;
}

void FloodText::append_line(std::string& out) const {
    const std::uint64_t n = next_;
    const auto hp = static_cast<long long>(n % max_hp);
    const auto sp = static_cast<long long>(n % max_sp);
    // The prompt has no line end, so the next text joins it. Index 49 also meets the test below,
    // giving a prompt with HP 49/100 and a packet on the same line.
    if (n % 25 == 24) {
        out += "HP: " + std::to_string(hp) + "/" + std::to_string(max_hp) +
               " SP: " + std::to_string(sp) + "/" + std::to_string(max_sp) + " > ";
    }
    if (n % 10 == 9) {
        MipPacket packet;
        packet.add("HP", hp).add("MAXHP", max_hp).add("SP", sp).add("MAXSP", max_sp);
        packet.add("ROOM", room_at(static_cast<RoomId>(n % 7)).name);
        // The packet brings its own CR LF, hence the early return.
        out += packet.line();
        return;
    }
    // The shown number starts at 1. Cycles of 6 colours, 4 names and 5 sayings repeat a
    // combination only after 60 lines.
    out += ansi::paint(colours[n % colours.size()], std::string("[").append(std::to_string(n + 1)) +
                                                        "] " + std::string(other_players[n % 4]) +
                                                        " " +
                                                        std::string(sayings[n % sayings.size()]));
    out += "\r\n";
}

}  // namespace practice
