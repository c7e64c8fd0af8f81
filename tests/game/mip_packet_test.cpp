/*
 * Checks the packet logic on plain data, with no client or window involved. `split_mip_body` cuts
 * a body into key and value fields, and `apply_mip_body` stores them in a `PlayerState` and
 * returns a `PacketOutcome`: label edits in order, flags for the bars and the settings, and an
 * error if a field failed. The tests compare both the record and the outcome, since one can change
 * without the other.
 */
#include "game/mip_packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_printers.h"

namespace {

// The value starts after the first colon, so later colons belong to it. An empty value or an empty
// key is kept as a field, while pieces without a colon, empty ones included, are dropped.
TEST(SplitMipBody, FieldsAreCutAtBarsAndFirstColon) {
    const std::vector<MipField> expected = {
        {"ROOM", "Hall: east wing"}, {"HP", ""}, {"", "5"}, {"CLASS", "Mage"}};
    EXPECT_EQ(split_mip_body("ROOM:Hall: east wing|HP:||:5|nocolon|CLASS:Mage|"), expected);
}

// Bars alone and text without a colon both give an empty list, not a list of empty fields.
TEST(SplitMipBody, NothingButSeparators) {
    EXPECT_TRUE(split_mip_body("|||").empty());
    EXPECT_TRUE(split_mip_body("x").empty());
}

// `Nobody` is matched with its exact case; `nobody` is an ordinary name. Spaces and empty pieces
// are kept, and an empty text gives one empty name, not an empty list.
TEST(MipNames, NobodyIsEmptyAndOtherwiseCutAtCommas) {
    EXPECT_TRUE(mip_names("Nobody").empty());
    EXPECT_EQ(mip_names("nobody"), std::vector<std::string>{"nobody"});
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(mip_names("Bob,Eve"), (std::vector<std::string>{"Bob", "Eve"}));
    EXPECT_EQ(mip_names(" Bob,,Eve "), (std::vector<std::string>{" Bob", "", "Eve "}));
    EXPECT_EQ(mip_names(""), std::vector<std::string>{""});
}

// What each key does to the record and which label text it asks for.
struct KeyCase {
    const char* name;
    const char* body;
    // Compared in order, so two edits of one label are both expected.
    std::vector<PanelEdit> edits;
    // A plain function pointer; lambdas without captures convert to it.
    void (*check)(const PlayerState&);
};

class MipKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(MipKeys, ApplyToRecordAndPanel) {
    PlayerState state;
    // Each count is different and each amount is 0, so a label drawn from the wrong item would
    // show. `WANDCHARGES:5` alone has to give `Wands: 4 [5]`, with the 4 coming from here.
    state.inventory = {2, 0, 4, 0, 6, 0, 8, 0};
    const PacketOutcome outcome = apply_mip_body(state, GetParam().body);
    // The message is evaluated only if the expectation fails, and then the error has a value to
    // read.
    EXPECT_FALSE(outcome.error.has_value()) << *outcome.error;
    EXPECT_EQ(outcome.edits, GetParam().edits);
    GetParam().check(state);
}

// Two kinds of label text meet here. Plain fields show what was received, so `LEVEL: 7` keeps its
// space and `CREDITS:+0250` its sign and zero, though 7 and 250 are stored. Item labels are
// rebuilt from the stored numbers, so ` 03` and `+50` become `3 [50]`. A count alone asks for no
// edit; its amount does, and an amount of 0 leaves out the brackets.
const KeyCase key_cases[] = {
    {"class",
     "CLASS:Mage",
     {{PanelLabel::class_, "Class: Mage"}},
     [](const PlayerState& s) { EXPECT_EQ(s.class_, "Mage"); }},
    {"team",
     "TEAM:Red Dragons",
     {{PanelLabel::team, "Team: Red Dragons"}},
     [](const PlayerState& s) { EXPECT_EQ(s.team, "Red Dragons"); }},
    {"level_shows_received_text",
     "LEVEL: 7",
     {{PanelLabel::level, "Level:  7"}},
     [](const PlayerState& s) { EXPECT_EQ(s.level, 7); }},
    {"credits",
     "CREDITS:+0250",
     {{PanelLabel::credits, "Credits: +0250"}},
     [](const PlayerState& s) { EXPECT_EQ(s.credits, 250); }},
    {"kills",
     "KILLS:-1",
     {{PanelLabel::kills, "Kills: -1"}},
     [](const PlayerState& s) { EXPECT_EQ(s.kills, -1); }},
    {"deaths",
     "DEATHS:3",
     {{PanelLabel::deaths, "Deaths: 3"}},
     [](const PlayerState& s) { EXPECT_EQ(s.deaths, 3); }},
    {"area",
     "AREA:",
     {{PanelLabel::area, "Area: "}},
     [](const PlayerState& s) { EXPECT_EQ(s.area, ""); }},
    {"room_keeps_later_colons",
     "ROOM:Hall: east wing",
     {{PanelLabel::room, "Room: Hall: east wing"}},
     [](const PlayerState& s) { EXPECT_EQ(s.room, "Hall: east wing"); }},
    {"war_status_starts_no_clock",
     "WARSTATUS:Active",
     {{PanelLabel::war_status, "Status: Active"}},
     [](const PlayerState& s) {
         EXPECT_EQ(s.war_status, "Active");
         // The status text is stored without setting a start time.
         EXPECT_FALSE(s.war_start_time.has_value());
     }},
    {"war_duration_is_only_shown",
     "WARDURATION:12:34",
     {{PanelLabel::war_duration, "Duration: 12:34"}},
     [](const PlayerState& s) { EXPECT_EQ(s.war_status, "Peace"); }},
    {"hunting_nobody",
     "HUNTING:Nobody",
     {{PanelLabel::hunting, "Hunting: Nobody"}},
     [](const PlayerState& s) { EXPECT_TRUE(s.hunting.empty()); }},
    {"hunting_list_shown_as_received",
     "HUNTING:Bob,Eve",
     {{PanelLabel::hunting, "Hunting: Bob,Eve"}},
     [](const PlayerState& s) {
         // The record holds the separate names, while the label keeps the comma-joined text.
         EXPECT_EQ(s.hunting, (std::vector<std::string>{"Bob", "Eve"}));
     }},
    {"hunted_by",
     "HUNTEDBY:nobody",
     {{PanelLabel::hunted_by, "Hunted by: nobody"}},
     [](const PlayerState& s) { EXPECT_EQ(s.hunted_by, std::vector<std::string>{"nobody"}); }},
    {"heal_amount_redraws_with_stored_count",
     "HEALAMOUNT:50",
     {{PanelLabel::heals, "Heals: 2 [50]"}},
     [](const PlayerState& s) { EXPECT_EQ(s.inventory.heal_amount, 50); }},
    {"count_then_amount",
     "HEALS: 03|HEALAMOUNT:+50",
     {{PanelLabel::heals, "Heals: 3 [50]"}},
     [](const PlayerState& s) { EXPECT_EQ(s.inventory.heals, 3); }},
    {"count_alone_shows_nothing",
     "WANDS:9",
     {},
     [](const PlayerState& s) { EXPECT_EQ(s.inventory.wands, 9); }},
    {"wand_charges",
     "WANDCHARGES:5",
     {{PanelLabel::wands, "Wands: 4 [5]"}},
     [](const PlayerState& s) { EXPECT_EQ(s.inventory.wand_charges, 5); }},
    {"teleport_charges_zero",
     "TELEPORTS:1|TELEPORTCHARGES:0",
     {{PanelLabel::teleports, "Teleports: 1"}},
     [](const PlayerState& s) { EXPECT_EQ(s.inventory.teleports, 1); }},
    {"poison_charges",
     "POISONGLOBS:7|POISONCHARGES:2",
     {{PanelLabel::poison_globs, "Poison Globs: 7 [2]"}},
     [](const PlayerState& s) { EXPECT_EQ(s.inventory.poison_charges, 2); }},
    {"later_value_wins",
     "CLASS:Mage|CLASS:Thief",
     {{PanelLabel::class_, "Class: Mage"}, {PanelLabel::class_, "Class: Thief"}},
     [](const PlayerState& s) { EXPECT_EQ(s.class_, "Thief"); }},
    {"skipped_fields",
     "FOO:1||nocolon|hp:5|CLASS:Mage",
     {{PanelLabel::class_, "Class: Mage"}},
     [](const PlayerState& s) { EXPECT_EQ(s.hp, 0) << "keys are compared exactly"; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, MipKeys, testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Four fields raise one flag and no label edits, so the caller can redraw the bars once, after the
// whole packet, with matching values and maxima.
TEST(MipPacket, HpAndSpAskForOneBarRefresh) {
    PlayerState state;
    const PacketOutcome outcome = apply_mip_body(state, "HP:37|MAXHP:50|SP:12|MAXSP:40");
    EXPECT_TRUE(outcome.hp_sp_changed);
    EXPECT_TRUE(outcome.edits.empty());
    EXPECT_EQ(state.hp, 37);
    EXPECT_EQ(state.max_hp, 50);
    EXPECT_EQ(state.sp, 12);
    EXPECT_EQ(state.max_sp, 40);
}

// The value is read as a number and compared with 1: ` 1 ` is on despite its spaces, and 2 is
// valid but off.
TEST(MipPacket, SettingsAreOnExactlyForOne) {
    PlayerState state;
    PacketOutcome outcome = apply_mip_body(state, "AUTOHEAL:1|BRIEF:2|COMBATBRIEF: 1 ");
    EXPECT_TRUE(outcome.settings_changed);
    EXPECT_TRUE(state.autoheal);
    EXPECT_FALSE(state.brief);
    EXPECT_TRUE(state.combat_brief);
    // Uses the same record, where autoheal is on by now, so the 0 has to switch it off.
    outcome = apply_mip_body(state, "AUTOHEAL:0");
    EXPECT_FALSE(state.autoheal);
}

// The error names the key that failed. What was applied before it stays, in the record and in the
// edits, so nothing is rolled back.
TEST(MipPacket, FailingFieldStopsThePacketThere) {
    PlayerState state;
    const PacketOutcome outcome = apply_mip_body(state, "HP:10|CLASS:Mage|KILLS:x|MAXHP:99");
    ASSERT_TRUE(outcome.error.has_value());
    // Looks for the key alone and leaves the rest of the wording open.
    EXPECT_NE(outcome.error->find("KILLS"), std::string::npos) << *outcome.error;
    EXPECT_EQ(state.hp, 10);
    EXPECT_EQ(state.class_, "Mage");
    // 1 is the initial maximum; the 99 after the failure did not arrive.
    EXPECT_EQ(state.max_hp, 1) << "fields after the failure are not looked at";
    EXPECT_EQ(outcome.edits, (std::vector<PanelEdit>{{PanelLabel::class_, "Class: Mage"}}));
}

TEST(MipPacket, EveryNumericKeyFailsOnBadOrOversizedValues) {
    for (const char* key :
         {"HP", "MAXHP", "SP", "MAXSP", "LEVEL", "CREDITS", "KILLS", "DEATHS", "AUTOHEAL", "BRIEF",
          "COMBATBRIEF", "HEALS", "HEALAMOUNT", "WANDS", "WANDCHARGES", "TELEPORTS",
          "TELEPORTCHARGES", "POISONGLOBS", "POISONCHARGES"}) {
        // Not a number, an empty value, and 2 to the power of 63, which is one past the signed
        // 64-bit range. With 19 keys this makes 57 bodies.
        for (const char* value : {"yes", "", "9223372036854775808"}) {
            // A fresh record for each body, so that the class still being `--` proves this body
            // stopped before its second field.
            PlayerState state;
            const std::string body = std::string(key) + ":" + value + "|CLASS:Mage";
            const PacketOutcome outcome = apply_mip_body(state, body);
            EXPECT_TRUE(outcome.error.has_value()) << body;
            EXPECT_EQ(state.class_, "--") << body;
        }
    }
}

// Text values are stored as they came: empty, with spaces around them, with further colons, or
// with an escape sequence. The colour code in the room is not removed at this level.
TEST(MipPacket, TextKeysTakeAnyValue) {
    PlayerState state;
    const PacketOutcome outcome =
        apply_mip_body(state, "CLASS:|TEAM: 9 |AREA:x:y|ROOM:\x1b[31m|WARSTATUS:active");
    EXPECT_FALSE(outcome.error.has_value());
    EXPECT_EQ(state.class_, "");
    EXPECT_EQ(state.team, " 9 ");
    EXPECT_EQ(state.area, "x:y");
    EXPECT_EQ(state.room, "\x1b[31m");
    EXPECT_EQ(state.war_status, "active");
}

}  // namespace
