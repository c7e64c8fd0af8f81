/*
 * Resolves fights and item use by changing the Player in place and returning the text along with
 * the status groups that changed. Fight, wand and poison first look for a monster, then pay their
 * cost, then meet in strike, which ends in slay, in die or in a possible autoheal. The monster's
 * remaining health lives in the player's foe_hp, where zero or less means no fight is under way,
 * so code that moves the player must clear it. A refused action returns with no group marked.
 */
#include "practice_server/combat.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "practice_server/room_view.h"

namespace practice {

namespace {

// Multiplied by the current level and compared with the running total of kills: level 1 ends at 3
// slain, level 2 at 6.
constexpr int monsters_per_level = 3;

// Changes a lowercase ASCII first letter only; empty text and other first characters come back as
// they were.
std::string capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

// Maximum and current values rise together, so a level adds health without closing the gap left by
// wounds: 37/50 becomes 47/60. The loop ends because each pass raises the level and with it the
// number of kills needed.
void level_up_while_due(Player& player, Output& out) {
    while (player.monsters_slain >= player.level * monsters_per_level) {
        ++player.level;
        player.max_hp += 10;
        player.hp += 10;
        player.max_sp += 5;
        player.sp += 5;
        out.line(ansi::bold_yellow, "You are now level " + std::to_string(player.level) + "!");
    }
}

// The kill must be counted before level_up_while_due runs, or the level would come one monster
// late.
void slay(Player& player, const Monster& monster, CommandResult& result) {
    player.foe_hp = 0;
    player.credits += monster.reward;
    ++player.monsters_slain;
    result.out.line(ansi::bold_yellow, "You have slain " + std::string(monster.name) + "! (+" +
                                           std::to_string(monster.reward) + " credits)");
    level_up_while_due(player, result.out);
    result.changed |= status_group::character | status_group::vitals;
}

// Health and spell points are refilled here, yet vitals is not marked because strike has already
// done so. The room has to be set before describe_room, which would otherwise show the place of
// death.
void die(Player& player, const Monster& monster, CommandResult& result) {
    ++player.deaths;
    player.foe_hp = 0;
    player.hp = player.max_hp;
    player.sp = player.max_sp;
    player.room = start_room;
    result.out.line(ansi::red, capitalised(monster.name) + " has slain you!");
    result.out.line(ansi::white, "You wake up in the town, whole again.");
    describe_room(player, !player.settings.brief, result.out);
    result.changed |= status_group::character | status_group::location;
}

void autoheal_if_low(Player& player, CommandResult& result) {
    Inventory& inv = player.inventory;
    // Multiplying avoids the rounding of a division by three. With a maximum of 50, 16 HP gives 48
    // and drinks, while 17 gives 51 and does not.
    if (!player.settings.autoheal || player.hp * 3 > player.max_hp || inv.heals <= 0) {
        return;
    }
    --inv.heals;
    const int before = player.hp;
    player.hp = std::min(player.max_hp, player.hp + inv.heal_amount);
    result.out.line(ansi::green, "Autoheal: you drink a heal and recover " +
                                     std::to_string(player.hp - before) + " HP.");
    result.changed |= status_group::items;
}

// One blow at the room's monster and, if it survives, its answer.
void strike(Player& player, const Monster& monster, std::string_view attack, int damage,
            CommandResult& result) {
    // A blow with no fight under way meets a monster at full health; later blows carry on from
    // what is left. A monster with 20 HP hit for 8 goes to 12, then 4, then -4, and falls on the
    // third blow.
    if (player.foe_hp <= 0) {
        player.foe_hp = monster.hp;
    }
    player.foe_hp -= damage;
    const bool survives = player.foe_hp > 0;
    const std::string dealt = std::to_string(damage);
    const std::string taken = std::to_string(monster.damage);
    // The brief form folds the blow and its answer into one line, so survival must be known before
    // any text is written.
    if (player.settings.combat_brief) {
        std::string line =
            std::string(attack) + " " + std::string(monster.name) + " (" + dealt + ")";
        line += survives ? "; it hits you (" + taken + ")." : ".";
        result.out.line(ansi::yellow, line);
    } else {
        result.out.line(ansi::yellow, std::string(attack) + " " + std::string(monster.name) +
                                          " for " + dealt + " damage.");
        if (survives) {
            result.out.line(ansi::red,
                            capitalised(monster.name) + " hits you for " + taken + " damage.");
        }
    }
    result.changed |= status_group::vitals;
    // A slain monster does not hit back, so the player loses health only past this point.
    if (!survives) {
        slay(player, monster, result);
        return;
    }
    player.hp -= monster.damage;
    if (player.hp <= 0) {
        die(player, monster, result);
        return;
    }
    // Reached only by a player who lived through the answer, so a heal never prevents a killing
    // blow.
    autoheal_if_low(player, result);
}

// Writes the refusal itself when it returns null, so callers can simply return their result.
const Monster* monster_here(const Player& player, CommandResult& result) {
    const Monster* monster = room_at(player.room).monster;
    if (monster == nullptr) {
        result.out.line(ansi::white, "There is nothing here to fight.");
    }
    return monster;
}

}  // namespace

// Grows by 2 a level: 8 at level 1, 10 at level 2.
int fight_damage(const Player& player) {
    return 6 + 2 * player.level;
}

CommandResult fight(Player& player) {
    CommandResult result;
    const Monster* monster = monster_here(player, result);
    if (monster == nullptr) {
        return result;
    }
    // Checked before paying, which keeps spell points from going below zero; exactly 5 is still
    // enough for one blow.
    if (player.sp < fight_sp_cost) {
        result.out.line(ansi::white, "You are too tired to fight. Try 'rest'.");
        return result;
    }
    player.sp -= fight_sp_cost;
    strike(player, *monster, "You hit", fight_damage(player), result);
    return result;
}

CommandResult zap_wand(Player& player) {
    CommandResult result;
    const Monster* monster = monster_here(player, result);
    if (monster == nullptr) {
        return result;
    }
    // Asked only once a monster is known to be here, so zapping in an empty room leaves the wands
    // untouched.
    if (!player.inventory.wands.use()) {
        result.out.line(ansi::white, "You have no wand charges left.");
        return result;
    }
    result.changed |= status_group::items;
    strike(player, *monster, "Your wand blasts", wand_damage, result);
    return result;
}

CommandResult throw_poison(Player& player) {
    CommandResult result;
    const Monster* monster = monster_here(player, result);
    if (monster == nullptr) {
        return result;
    }
    if (!player.inventory.poison_globs.use_whole()) {
        result.out.line(ansi::white, "You have no poison left.");
        return result;
    }
    result.changed |= status_group::items;
    strike(player, *monster, "Your poison glob burns", poison_damage, result);
    return result;
}

// Costs no turn: the monster does not answer and foe_hp stays as it is. The gain is capped at the
// maximum, so with a heal of 25 a player at 37/50 recovers 13. At full health the heal is still
// used up and reports 0.
CommandResult drink_heal(Player& player) {
    CommandResult result;
    Inventory& inv = player.inventory;
    if (inv.heals <= 0) {
        result.out.line(ansi::white, "You have no heals left.");
        return result;
    }
    --inv.heals;
    const int before = player.hp;
    player.hp = std::min(player.max_hp, player.hp + inv.heal_amount);
    result.out.line(ansi::green,
                    "You drink a heal and recover " + std::to_string(player.hp - before) + " HP.");
    result.changed |= status_group::items | status_group::vitals;
    return result;
}

CommandResult read_teleport(Player& player) {
    CommandResult result;
    if (!player.inventory.teleports.use()) {
        result.out.line(ansi::white, "You have no teleport charges left.");
        return result;
    }
    player.room = teleport_destination(player.room);
    // Without this, the wounds of the monster left behind would pass to the one in the next room.
    player.foe_hp = 0;
    result.out.line(ansi::magenta, "The rune flares and the world spins around you.");
    describe_room(player, !player.settings.brief, result.out);
    result.changed |= status_group::items | status_group::location;
    return result;
}

CommandResult rest(Player& player) {
    CommandResult result;
    // The inner min caps the gain at the maximum; the outer max keeps rest from lowering a value
    // already above it. At 60/50 the min gives 50 and the max keeps 60.
    player.hp = std::max(player.hp, std::min(player.max_hp, player.hp + rest_amount));
    player.sp = std::max(player.sp, std::min(player.max_sp, player.sp + rest_amount));
    result.out.line(ansi::green, "You rest a while and catch your breath.");
    result.changed |= status_group::vitals;
    return result;
}

}  // namespace practice
