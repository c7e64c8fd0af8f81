/*
 * Checks the way from a received packet to the screen and the player record. `send_packet` hands
 * the client a body, whose fields are applied in order; labels change field by field, while the HP
 * and SP bars are refreshed once the packet has gone through without an error. A bad field ends
 * the packet, and Debug decides whether the body and the error are shown on the console.
 */
#include <gtest/gtest.h>

#include "game_client_fixture.h"

namespace {

// `body` is given without the markers. `label` is the name looked up with `text_of`.
struct PacketCase {
    const char* name;
    const char* body;
    const char* label;
    const char* text;
};

class PacketLabels : public GameClientFixture, public testing::WithParamInterface<PacketCase> {};

// Bodies with two fields appear once per label they should reach, or once where both fields feed
// the same label.
TEST_P(PacketLabels, ShowTheReceivedText) {
    send_packet(GetParam().body);
    EXPECT_EQ(text_of(GetParam().label), GetParam().text);
    EXPECT_EQ(shown(), "") << "a line holding only a packet shows nothing";
}

// Each key reaches its label; what the values mean, edge cases included, is
// the plain table's (mip_packet_test).
const PacketCase packet_labels[] = {
    {"class", "CLASS:Mage|LEVEL:12", "labels.class", "Class: Mage"},
    {"level", "CLASS:Mage|LEVEL:12", "labels.level", "Level: 12"},
    {"team", "TEAM:Red", "labels.team", "Team: Red"},
    {"credits", "CREDITS:250", "labels.credits", "Credits: 250"},
    {"kills", "KILLS:3", "labels.kills", "Kills: 3"},
    {"deaths", "DEATHS:4", "labels.deaths", "Deaths: 4"},
    {"area", "AREA:Castle", "area_label", "Area: Castle"},
    {"room", "ROOM:Hall", "room_label", "Room: Hall"},
    {"war_status", "WARSTATUS:Active", "war_label", "Status: Active"},
    {"war_duration", "WARDURATION:12:34", "war_timer", "Duration: 12:34"},
    {"hunting", "HUNTING:Bob,Eve", "hunt_label", "Hunting: Bob,Eve"},
    {"hunted_by", "HUNTEDBY:Rook", "hunted_label", "Hunted by: Rook"},
    {"autoheal", "AUTOHEAL:1", "autoheal_label", "Autoheal: ON"},
    {"brief", "BRIEF:1", "brief_label", "Brief: ON"},
    {"combat_brief", "COMBATBRIEF:1", "combat_brief_label", "Combat Brief: ON"},
    {"heals", "HEALS:3|HEALAMOUNT:50", "items_labels.heals", "Heals: 3 [50]"},
    {"wands", "WANDS:2|WANDCHARGES:9", "items_labels.wands", "Wands: 2 [9]"},
    {"teleports", "TELEPORTS:1|TELEPORTCHARGES:4", "items_labels.teleports", "Teleports: 1 [4]"},
    {"poison_globs", "POISONGLOBS:5|POISONCHARGES:1", "items_labels.poison_globs",
     "Poison Globs: 5 [1]"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PacketLabels, testing::ValuesIn(packet_labels),
                         [](const auto& info) { return std::string(info.param.name); });

using Packets = GameClientFixture;

// The bar is a percentage: 37 of 50 gives 74.
TEST_F(Packets, HpAndSpRefreshTheBars) {
    send_packet("HP:37|MAXHP:50|SP:12|MAXSP:40");
    EXPECT_EQ(text_of("hp_text"), "37/50");
    EXPECT_EQ(text_of("sp_text"), "12/40");
    EXPECT_DOUBLE_EQ(percent_of("hp_bar"), 74.0);
}

// A packet raises a maximum of 0 to 1, so 5 of 1 gives 500 percent, with no cap. A prompt keeps
// the 0, and the bar then shows 0 instead of dividing by it.
TEST_F(Packets, MaximumZeroShowsOneAfterAPacketAndZeroAfterAPrompt) {
    send_packet("HP:5|MAXHP:0");
    EXPECT_EQ(text_of("hp_text"), "5/1");
    EXPECT_DOUBLE_EQ(percent_of("hp_bar"), 500.0);
    client->process_prompt("HP: 5/0 SP: 0/0 > ");
    EXPECT_EQ(text_of("hp_text"), "5/0");
    EXPECT_DOUBLE_EQ(percent_of("hp_bar"), 0.0);
}

// The count alone changes the record but not the label, which still reads 3. The amount redraws
// the label from the stored count 2, and an amount of 0 drops the brackets.
TEST_F(Packets, ItemCountReachesTheScreenWithItsAmount) {
    send_packet("HEALS:3|HEALAMOUNT:50");
    EXPECT_EQ(text_of("items_labels.heals"), "Heals: 3 [50]");
    send_packet("HEALS:2");
    EXPECT_EQ(text_of("items_labels.heals"), "Heals: 3 [50]");
    EXPECT_EQ(client->player_state.inventory.heals, 2);
    send_packet("HEALAMOUNT:0");
    EXPECT_EQ(text_of("items_labels.heals"), "Heals: 2");
}

// `KILLS:x` is the field that fails. HP, class and autoheal before it are kept; MAXHP and TEAM
// after it are not reached.
TEST_F(Packets, FailureKeepsEarlierFieldsAndSkipsTheBarRefresh) {
    send_packet("HP:10|CLASS:Mage|AUTOHEAL:1|KILLS:x|MAXHP:99|TEAM:Red");
    EXPECT_EQ(client->player_state.hp, 10);
    EXPECT_EQ(client->player_state.max_hp, 1);
    // The record already holds hp 10, but the bar text still shows the initial values.
    EXPECT_EQ(text_of("hp_text"), "0/1") << "no bar refresh after a failure";
    EXPECT_EQ(text_of("labels.class"), "Class: Mage");
    EXPECT_EQ(text_of("autoheal_label"), "Autoheal: ON");
    EXPECT_EQ(text_of("labels.kills"), "Kills: --");
    EXPECT_EQ(text_of("labels.team"), "Team: --");
    EXPECT_EQ(shown(), "") << "errors are shown only with Debug on";

    // This refresh draws from the record, where the maximum is still 1 because MAXHP was skipped.
    send_packet("HP:20");
    EXPECT_EQ(text_of("hp_text"), "20/1") << "the next packet is handled as usual";
}

// The value is 2 to the power of 63, one more than a signed 64-bit integer can hold. The class
// comes after it and is therefore not applied.
TEST_F(Packets, NumberTooLargeIsAFailure) {
    client->debug_mode = true;
    send_packet("LEVEL:9223372036854775808|CLASS:Mage");
    EXPECT_EQ(text_of("labels.level"), "Level: --");
    EXPECT_EQ(text_of("labels.class"), "Class: --");
    EXPECT_NE(shown().find("[MIP Error: "), std::string::npos);
}

// The body is shown before its fields are applied, so it precedes the error. Both lines have the
// same colour, hence a single tag. Counting the newlines makes sure the error takes up one line,
// whatever its wording.
TEST_F(Packets, DebugShowsTheBodyAndOneErrorLine) {
    client->debug_mode = true;
    send_packet("HP:10|KILLS:x|MAXHP:99");
    const std::string console = shown();
    EXPECT_EQ(console.rfind("<debug>[MIP: HP:10|KILLS:x|MAXHP:99]\n[MIP Error: ", 0), 0u)
        << console;
    EXPECT_EQ(console.back(), '\n');
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 2);
}

// With nothing failing there is one line, and the label change itself is not announced.
TEST_F(Packets, DebugShowsOnlyTheBodyOfAGoodPacket) {
    client->debug_mode = true;
    send_packet("CLASS:Mage");
    EXPECT_EQ(shown(), "<debug>[MIP: CLASS:Mage]\n");
}

// This test makes no connection, so the call must return quietly, without the sent notice or a
// failure message.
TEST_F(Packets, IdentificationWhileDisconnectedDoesNothing) {
    client->send_mip_identification();
    EXPECT_EQ(shown(), "");
}

}  // namespace
