/*
 * Runs the practice server's commands on a player built in the test and checks three things: the
 * text shown, the player's state and the groups reported as changed. All but the ChargedItem test
 * go through the Rook fixture, where stand_in places the player, run sends one command, and the
 * result stays in `last` for the checks that follow. Tests often set HP, SP or the foe's HP by
 * hand, to reach an edge in one round instead of many. Walks and item uses are tables run over the
 * same fixture.
 */
#include "practice_server/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "practice_server/combat.h"
#include "tools/practice_text.h"

namespace practice {

namespace {

using practice_text::clean;

// The loop has no end of its own, so `name` must be spelled exactly as one of the rooms. Ids are
// tried upwards from 0.
RoomId room_named(std::string_view name) {
    for (RoomId id = 0;; ++id) {
        if (room_at(id).name == name) {
            return id;
        }
    }
}

// Rook, a level-1 Cleric of the Red team with 60 HP and 40 SP, somewhere.
class Rook : public testing::Test {
  protected:
    // Each call replaces `last`, so last.changed speaks only of the latest command and has to be
    // checked before the next run.
    std::string run(std::string_view command) {
        last = run_command(player, command);
        return clean(last.out.text());
    }
    // Sets the room without running a command, so no exit is needed and `last` stays as it was.
    void stand_in(std::string_view room) { player.room = room_named(room); }

    Player player = new_player("Rook");
    CommandResult last;
};

// `label` names the test, and `area` is the area of the room arrived in, not of the one left.
struct Walk {
    const char* label;
    const char* from;
    const char* command;
    const char* to;
    const char* area;
};

class Walking : public Rook, public testing::WithParamInterface<Walk> {};

TEST_P(Walking, MovesBetweenRoomsAndAreas) {
    stand_in(GetParam().from);
    const std::string text = run(GetParam().command);
    EXPECT_EQ(room_at(player.room).name, GetParam().to);
    EXPECT_EQ(room_at(player.room).area, GetParam().area);
    // The line end is part of the match, so a room whose name merely begins with the expected one
    // does not pass.
    EXPECT_NE(text.find(std::string("You are in: ") + GetParam().to + "\r\n"), std::string::npos);
    // `changed` is a set of bits: & asks for one group and lets others be set too, while the tests
    // that compare with == allow nothing else.
    EXPECT_TRUE(last.changed & status_group::location);
}

// The rows mix full words, single letters and a capital S, so they cover the ways of typing a
// direction as well as the exits.
INSTANTIATE_TEST_SUITE_P(
    Exits, Walking,
    testing::Values(Walk{"north_to_armory", "Town Square", "n", "Armory", "Citadel"},
                    Walk{"east_to_healers", "Town Square", "east", "Healer's Hall", "Citadel"},
                    Walk{"south_to_arena", "Town Square", "S", "Arena Gate", "Arena"},
                    Walk{"west_to_forest", "Town Square", "west", "Forest Edge", "Darkwood"},
                    Walk{"deeper_into_forest", "Forest Edge", "w", "Deep Woods", "Darkwood"},
                    Walk{"back_to_town", "Arena Gate", "n", "Town Square", "Citadel"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Rook, CannotWalkWhereThereIsNoExit) {
    stand_in("Armory");
    EXPECT_NE(run("north").find("You cannot go that way."), std::string::npos);
    EXPECT_EQ(room_at(player.room).name, "Armory");
    EXPECT_EQ(last.changed, 0U);
}

// There is no stand_in here: a new player starts in Town Square, whose south exit leads to Arena
// Gate.
TEST_F(Rook, BriefModeShowsOnlyTheRoomNameWhenWalkingButLookShowsAll) {
    run("brief");
    EXPECT_TRUE(player.settings.brief);
    const std::string walked = run("s");
    EXPECT_EQ(walked, "You are in: Arena Gate\r\n");
    EXPECT_NE(run("look").find("Exits: north south"), std::string::npos);
}

TEST_F(Rook, EachSettingTogglesAndReportsItsGroup) {
    run("autoheal");
    run("combatbrief");
    EXPECT_TRUE(player.settings.autoheal);
    EXPECT_TRUE(player.settings.combat_brief);
    EXPECT_FALSE(player.settings.brief);
    // The first run turned autoheal on, so this one turns it off; the capitals show that letter
    // case does not matter.
    EXPECT_EQ(run("AUTOHEAL"), "Autoheal is now OFF.\r\n");
    EXPECT_FALSE(player.settings.autoheal);
    EXPECT_EQ(last.changed, status_group::settings);
}

TEST_F(Rook, AFightRoundCostsSpAndTheMonsterHitsBack) {
    stand_in("The Pit");
    const std::string text = run("fight");
    EXPECT_EQ(player.sp, 40 - fight_sp_cost);
    // The 2 is the training dummy's blow, so 60 HP become 58.
    EXPECT_EQ(player.hp, 60 - 2);
    EXPECT_NE(text.find("You hit the training dummy for 8 damage."), std::string::npos);
    EXPECT_NE(text.find("The training dummy hits you for 2 damage."), std::string::npos);
    EXPECT_TRUE(last.changed & status_group::vitals);
}

TEST_F(Rook, CombatBriefPutsARoundOnOneLine) {
    stand_in("The Pit");
    player.settings.combat_brief = true;
    // The same 8 and 2 as in the long form, now compared as the whole reply, so an extra line
    // would fail.
    EXPECT_EQ(run("kill"), "You hit the training dummy (8); it hits you (2).\r\n");
}

TEST_F(Rook, NothingToFightOrTooTiredChangesNothing) {
    EXPECT_NE(run("fight").find("There is nothing here to fight."), std::string::npos);
    stand_in("The Pit");
    // One SP short of the price is the nearest case that must be refused; the checks below show
    // that a refused round takes neither HP nor SP.
    player.sp = fight_sp_cost - 1;
    EXPECT_NE(run("fight").find("too tired"), std::string::npos);
    EXPECT_EQ(player.hp, 60);
    EXPECT_EQ(player.sp, fight_sp_cost - 1);
    EXPECT_EQ(last.changed, 0U);
}

TEST_F(Rook, SlayingMonstersPaysCreditsAndLevelsUpEveryThirdButCountsNoKill) {
    stand_in("The Pit");
    // More SP than the rounds below can use up, so that none is refused for tiredness.
    player.sp = 1000;
    // Three blows of 8 make 24 damage, which the dummy survives, and its three answers of 2 take
    // Rook from 60 to 54. The fourth blow slays it.
    for (int round = 0; round < 3; ++round) {
        run("fight");
    }
    EXPECT_EQ(player.hp, 54) << "three blows answered";
    EXPECT_NE(run("fight").find("You have slain the training dummy! (+5 credits)"),
              std::string::npos);
    EXPECT_EQ(player.hp, 54) << "a slain monster does not answer";
    EXPECT_EQ(player.kills, 0) << "kills count the players one has slain";
    EXPECT_EQ(player.credits, 105);
    EXPECT_TRUE(last.changed & status_group::character);

    // Two slain already makes the next one the third, and a foe with 1 HP falls to a single blow.
    // Level 2 then brings 10 more maximum HP and raises the damage from 8 to 10.
    player.monsters_slain = 2;
    player.foe_hp = 1;
    EXPECT_NE(run("fight").find("You are now level 2!"), std::string::npos);
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(player.max_hp, 70);
    EXPECT_EQ(fight_damage(player), 10);
}

TEST_F(Rook, DyingCountsADeathAndWakesThePlayerInTown) {
    stand_in("Deep Woods");
    // Few enough HP for the troll's first answer to kill. Death also moves the player, so the one
    // reply holds both the death and the new room.
    player.hp = 5;
    const std::string text = run("fight");
    EXPECT_NE(text.find("The cave troll has slain you!"), std::string::npos);
    EXPECT_NE(text.find("You are in: Town Square"), std::string::npos);
    EXPECT_EQ(player.deaths, 1);
    EXPECT_EQ(player.hp, player.max_hp);
    EXPECT_EQ(player.sp, player.max_sp);
    EXPECT_EQ(room_at(player.room).name, "Town Square");
    EXPECT_TRUE(last.changed & status_group::location);
}

TEST_F(Rook, AutohealDrinksWhenHpFallsToAThird) {
    stand_in("Forest Edge");
    player.hp = 26;  // the wolf's 6 leaves 20, a third of 60
    run("fight");
    EXPECT_EQ(player.hp, 20) << "autoheal is off";
    player.settings.autoheal = true;
    // Back to 26 for a second round: the wolf's 6 leaves 20, exactly a third, which already counts
    // as low, and the heal's 25 makes 45.
    player.hp = 26;
    EXPECT_NE(run("fight").find("Autoheal: you drink a heal and recover 25 HP."),
              std::string::npos);
    EXPECT_EQ(player.hp, 45);
    EXPECT_EQ(player.inventory.heals, 2);
    EXPECT_TRUE(last.changed & status_group::items);
}

struct ItemUse {
    const char* command;
    const char* room;
    const char* says;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each picks
    // the number that falls by one, which is a count for heals and globs but the charges for wands
    // and teleports.
    int (*spent)(const Inventory&);  // what one use takes one of
};

class UsingItems : public Rook, public testing::WithParamInterface<ItemUse> {};

TEST_P(UsingItems, SpendsOneAndSaysSo) {
    stand_in(GetParam().room);
    // Low enough for a heal to give its full 25 HP; near the maximum of 60 it could not.
    player.hp = 10;
    const int before = GetParam().spent(player.inventory);
    EXPECT_NE(run(GetParam().command).find(GetParam().says), std::string::npos);
    EXPECT_EQ(GetParam().spent(player.inventory), before - 1);
    EXPECT_TRUE(last.changed & status_group::items);
}

TEST_P(UsingItems, SaysWhenNoneAreLeft) {
    stand_in(GetParam().room);
    player.inventory = Inventory{0, 25, {}, {}, {}};
    // Copied after the inventory is emptied and before the command runs, so the checks below see
    // only what the command did.
    const Player before = player;
    EXPECT_NE(run(GetParam().command).find("no "), std::string::npos);
    EXPECT_EQ(player.hp, before.hp);
    EXPECT_EQ(player.room, before.room);
    EXPECT_EQ(last.changed, 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Items, UsingItems,
    testing::Values(ItemUse{"heal", "Town Square", "You drink a heal and recover 25 HP.",
                            [](const Inventory& i) { return i.heals; }},
                    ItemUse{"zap", "The Pit", "Your wand blasts the training dummy for 25 damage.",
                            [](const Inventory& i) { return i.wands.charges; }},
                    // A glob is thrown whole: the count goes down.
                    ItemUse{"poison", "The Pit",
                            "Your poison glob burns the training dummy for 15 damage.",
                            [](const Inventory& i) { return i.poison_globs.count; }},
                    ItemUse{"teleport", "Town Square", "You are in: The Pit",
                            [](const Inventory& i) { return i.teleports.charges; }}),
    [](const auto& info) { return std::string(info.param.command); });

TEST(ChargedItem, TakesTheNextItemWhenTheOneInHandRunsDry) {
    // Two items, one charge left in the first, three in a full one. The first use drains the item
    // in hand, so the count drops to 1 and the charges go back to 3. Three more uses empty the
    // last item, and after that use() refuses.
    ChargedItem wands{2, 1, 3};
    EXPECT_TRUE(wands.use());
    EXPECT_EQ(wands.count, 1);
    EXPECT_EQ(wands.charges, 3);
    EXPECT_TRUE(wands.use());
    EXPECT_TRUE(wands.use());
    EXPECT_TRUE(wands.use());
    EXPECT_EQ(wands.count, 0);
    EXPECT_EQ(wands.charges, 0);
    EXPECT_FALSE(wands.use());
}

TEST_F(Rook, PoisonGlobsAreThrownWholeTheLastLeavingNoCharges) {
    stand_in("The Pit");
    // Two globs of two charges each. If a throw took one charge, four throws would be needed to
    // use them up; here two are enough.
    player.inventory.poison_globs = {2, 2, 2};
    run("poison");
    EXPECT_EQ(player.inventory.poison_globs.count, 1);
    EXPECT_EQ(player.inventory.poison_globs.charges, 2) << "the next glob is full";
    run("poison");
    EXPECT_EQ(player.inventory.poison_globs.count, 0);
    EXPECT_EQ(player.inventory.poison_globs.charges, 0);
    EXPECT_NE(run("poison").find("You have no poison left."), std::string::npos);
}

// SP shows the plain gain, 10 + 15 = 25, while HP is only 10 short and stops at 60.
TEST_F(Rook, RestRecoversUpToTheMaximum) {
    player.hp = 50;
    player.sp = 10;
    run("rest");
    EXPECT_EQ(player.hp, 60);
    EXPECT_EQ(player.sp, 25);
}

TEST_F(Rook, UnknownCommandsGetAHintAndEmptyOnesNothing) {
    EXPECT_EQ(run("dance wildly"), "Huh? Type 'help' for the commands.\r\n");
    EXPECT_EQ(run("   "), "");
    // A line holding only an escape sequence is not empty as blanks are: it gets the hint.
    EXPECT_EQ(run("\x1b[997m"), "Huh? Type 'help' for the commands.\r\n");
}

TEST_F(Rook, HelpNamesEveryCommandWithoutTrippingTheClientsRecognisers) {
    const std::string text = run("help");
    for (const char* command : {"look", "score", "hunt", "fight", "heal", "zap", "poison",
                                "teleport", "autoheal", "brief", "combatbrief", "quit"}) {
        EXPECT_NE(text.find(command), std::string::npos) << command;
    }
    // The client recognises lines by words with a colon, such as "Class:" or "You are in:", so
    // help text without any colon cannot be mistaken for them.
    EXPECT_EQ(text.find(':'), std::string::npos);
}

}  // namespace

}  // namespace practice
