/*
 * Pins the exact text of the status lines: first how MipPacket frames and filters fields, then
 * which packets status_packets builds from a player, a war state and a mask of groups. The later
 * tests share one sample player and read the text back through practice_text, so a renamed key or
 * a missing packet fails here.
 */
#include "practice_server/status_packets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice_server/mip_packet.h"
#include "tools/practice_text.h"

namespace practice {

namespace {

using practice_text::packet_fields;
using practice_text::packets;

TEST(MipPacket, FramesKeyValueFieldsOnALineOfTheirOwn) {
    MipPacket packet;
    packet.add("HP", 37).add("ROOM", "Hall: east wing").add("LEVEL", -2).add("HUNTING", "");
    EXPECT_EQ(packet.line(), "\x1b[999zHP:37|ROOM:Hall: east wing|LEVEL:-2|HUNTING:\x1b[998z\r\n");
}

// The pipe, the escape byte, CR, LF and the byte 0x80 are dropped from the value. The printable
// [998z stays, because without its escape byte it no longer ends the packet.
TEST(MipPacket, AValueCannotBreakTheFramingOrSplitItsField) {
    MipPacket packet;
    packet.add("ROOM", "a|b\x1b[998z\r\nc\x80");
    EXPECT_EQ(packet.body(), "ROOM:ab[998zc");
}

Player sample_player() {
    Player player = new_player("Rook");
    player.hp = 37;
    player.max_hp = 50;
    player.hunting = "Vex";
    player.settings.brief = true;
    player.inventory.wands = {2, 1, 3};
    return player;
}

// hunted_by keeps what new_player gave it, which the packet reports as Nobody.
TEST(StatusPackets, EveryGroupOnePacketWithTheClientsKeys) {
    const std::string text = status_packets(sample_player(), {"Active", "1:05"}, status_group::all);
    const std::vector<std::string> bodies = packets(text);
    ASSERT_EQ(bodies.size(), 7U);
    EXPECT_EQ(bodies[0], "HP:37|MAXHP:50|SP:40|MAXSP:40");
    EXPECT_EQ(bodies[1], "CLASS:Cleric|TEAM:Red|LEVEL:1|CREDITS:100|KILLS:0|DEATHS:0");
    EXPECT_EQ(bodies[2], "AREA:Citadel|ROOM:Town Square");
    EXPECT_EQ(bodies[3], "WARSTATUS:Active|WARDURATION:1:05");
    EXPECT_EQ(bodies[4], "HUNTING:Vex|HUNTEDBY:Nobody");
    EXPECT_EQ(bodies[5],
              "HEALS:3|HEALAMOUNT:25|WANDS:2|WANDCHARGES:1|TELEPORTS:1|TELEPORTCHARGES:2|"
              "POISONGLOBS:2|POISONCHARGES:2");
    EXPECT_EQ(bodies[6], "AUTOHEAL:0|BRIEF:1|COMBATBRIEF:0");
    // Framing adds 14 bytes to a body: 6 for the opening mark, 6 for the closing one and 2 for CR
    // LF. An equal total means no text lies between the packets.
    EXPECT_EQ(text.size(), [&] {
        std::size_t size = 0;
        for (const std::string& body : bodies) {
            size += body.size() + 14;
        }
        return size;
    }()) << "nothing but packet lines";
}

// An empty duration leaves WARDURATION out altogether instead of sending it blank, and an empty
// mask yields no text at all.
TEST(StatusPackets, OnlyTheGroupsAskedForAndNoDurationInPeace) {
    const auto fields = packet_fields(
        status_packets(sample_player(), {"Peace", ""}, status_group::war | status_group::settings));
    EXPECT_EQ(
        fields,
        (std::map<std::string, std::string>{
            {"WARSTATUS", "Peace"}, {"AUTOHEAL", "0"}, {"BRIEF", "1"}, {"COMBATBRIEF", "0"}}));
    EXPECT_EQ(status_packets(sample_player(), {"Peace", ""}, 0), "");
}

}  // namespace

}  // namespace practice
