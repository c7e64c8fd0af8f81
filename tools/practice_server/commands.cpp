/*
 * Turns a typed line into one action on the player. run_command splits off the first word, lowers
 * it, tries it as a direction and then looks it up in a table of handlers, which get the rest of
 * the line. Handlers change the player directly and return a CommandResult with the text, the
 * status groups that changed and the wish to quit. They send nothing themselves, so a handler that
 * changes shown state must mark its group.
 */
#include "practice_server/commands.h"

#include <string>

#include "practice_server/combat.h"
#include "practice_server/room_view.h"
#include "practice_server/text_util.h"

namespace practice {

namespace {

// Only the label and its colon are painted; the reset comes before the space, so the value keeps
// the default colour.
std::string field(std::string_view label, std::string_view value) {
    return ansi::paint(ansi::cyan, std::string(label) + ":") + " " + std::string(value);
}

// Passes true for the full description whatever the brief setting says, unlike move, which follows
// the setting. A player in brief mode can thus still see everything on request.
CommandResult look(const Player& player) {
    CommandResult result;
    describe_room(player, true, result.out);
    return result;
}

CommandResult score(const Player& player) {
    CommandResult result;
    Output& out = result.out;
    out.line(ansi::bold_yellow, player.name + " the " + player.player_class);
    out.line(field("Class", player.player_class) + "  " +
             field("Level", std::string("(").append(std::to_string(player.level)) + ")"));
    out.line(field("Credits", std::to_string(player.credits)) + "  " +
             field("Kills", std::to_string(player.kills)) + "  " +
             field("Deaths", std::to_string(player.deaths)));
    out.line(field("Team", player.team));
    return result;
}

// The view refers to the caller's string and must not outlive it.
std::string_view or_none(const std::string& name) {
    return name.empty() ? std::string_view("none") : std::string_view(name);
}

// "hunt" reports; "hunt NAME" picks a quarry among the world's people and
// "hunt stop" gives up. Every answer ends with the line that reports both.
CommandResult hunt(Player& player, std::string_view target) {
    CommandResult result;
    Output& out = result.out;
    const std::string wanted = lower(target);
    // These words are tested before the names, so a player in the world called by one of them
    // could not be hunted.
    if (wanted == "stop" || wanted == "none" || wanted == "nobody") {
        player.hunting.clear();
        out.line(ansi::white, "You stop hunting.");
        result.changed |= status_group::hunt;
    } else if (!wanted.empty()) {
        bool found = false;
        for (const std::string_view name : other_players) {
            if (lower(name) == wanted) {
                // Stores the name as the world spells it, not as typed: VEX becomes Vex.
                player.hunting = name;
                out.line(ansi::red, "You start hunting " + player.hunting + ".");
                result.changed |= status_group::hunt;
                found = true;
            }
        }
        // A failed search keeps the earlier quarry and marks nothing as changed.
        if (!found) {
            out.line(ansi::white,
                     "Nobody by that name plays here. Try Vex, Moira, Thorn or "
                     "Kestrel.");
        }
    }
    // Runs on every path, and is the whole answer when no target was given.
    out.line(ansi::magenta, "Hunt: " + std::string(or_none(player.hunting)) +
                                " Hunted: " + std::string(or_none(player.hunted_by)));
    return result;
}

CommandResult move(Player& player, Direction direction) {
    CommandResult result;
    const auto next = exit_from(player.room, direction);
    // An exit that does not exist leaves both the room and a fight under way as they were.
    if (!next) {
        result.out.line(ansi::white, "You cannot go that way.");
        return result;
    }
    player.room = *next;
    // foe_hp belongs to the monster of the room just left, so walking away ends the fight and the
    // next blow meets one at full health.
    player.foe_hp = 0;
    describe_room(player, !player.settings.brief, result.out);
    result.changed |= status_group::location;
    return result;
}

// Takes the setting by reference so that one function serves all three switches. It is flipped
// first, since the text reports the new state.
CommandResult toggle(bool& setting, std::string_view name) {
    setting = !setting;
    CommandResult result;
    result.out.line(ansi::green, std::string(name) + " is now " + (setting ? "ON." : "OFF."));
    result.changed |= status_group::settings;
    return result;
}

CommandResult help() {
    CommandResult result;
    Output& out = result.out;
    out.line(ansi::bold_cyan, "Commands of the practice world");
    out.line("  look (l)          where you are, its exits and who is here");
    out.line("  north east south west (n e s w)   walk");
    out.line("  score (sc)        your character");
    out.line("  hunt [NAME|stop]  whom you hunt and who hunts you");
    out.line("  fight (kill)      strike the monster in the room");
    out.line("  heal zap poison teleport   use a combat item");
    out.line("  rest              get back some HP and SP");
    out.line("  autoheal brief combatbrief   switch a setting on or off");
    out.line("  quit              leave the game");
    return result;
}

// Only raises the flag; ending the session is left to the caller, which can still send the
// farewell text first.
CommandResult quit(const Player& player) {
    CommandResult result;
    result.out.line(ansi::cyan, "Goodbye, " + player.name + ". Come back soon!");
    result.quit = true;
    return result;
}

CommandResult unknown() {
    CommandResult result;
    result.out.line(ansi::white, "Huh? Type 'help' for the commands.");
    return result;
}

using Handler = CommandResult (*)(Player&, std::string_view);

// The word must be in lower case, since run_command compares it with a lowered verb.
struct Verb {
    std::string_view word;
    Handler run;
};

// The lambdas capture nothing, so they convert to plain function pointers; they fit handlers of
// different shapes to one signature and drop the argument where it has no use. hunt already has
// that signature and goes in directly. Synonyms are separate rows, and a new command needs its row
// here as well as its line in help.
const Verb verbs[] = {
    {"look", [](Player& p, std::string_view) { return look(p); }},
    {"l", [](Player& p, std::string_view) { return look(p); }},
    {"score", [](Player& p, std::string_view) { return score(p); }},
    {"sc", [](Player& p, std::string_view) { return score(p); }},
    {"hunt", hunt},
    {"fight", [](Player& p, std::string_view) { return fight(p); }},
    {"kill", [](Player& p, std::string_view) { return fight(p); }},
    {"attack", [](Player& p, std::string_view) { return fight(p); }},
    {"heal", [](Player& p, std::string_view) { return drink_heal(p); }},
    {"zap", [](Player& p, std::string_view) { return zap_wand(p); }},
    {"poison", [](Player& p, std::string_view) { return throw_poison(p); }},
    {"teleport", [](Player& p, std::string_view) { return read_teleport(p); }},
    {"rest", [](Player& p, std::string_view) { return rest(p); }},
    {"autoheal",
     [](Player& p, std::string_view) { return toggle(p.settings.autoheal, "Autoheal"); }},
    {"brief", [](Player& p, std::string_view) { return toggle(p.settings.brief, "Brief mode"); }},
    {"combatbrief",
     [](Player& p, std::string_view) { return toggle(p.settings.combat_brief, "Combat brief"); }},
    {"help", [](Player&, std::string_view) { return help(); }},
    {"?", [](Player&, std::string_view) { return help(); }},
    {"quit", [](Player& p, std::string_view) { return quit(p); }},
};

}  // namespace

CommandResult run_command(Player& player, std::string_view command) {
    const auto [first, rest_of_line] = split_first_word(command);
    const std::string verb = lower(first);
    // A line without a word is answered with silence rather than the hint: no text and no groups
    // changed.
    if (verb.empty()) {
        return {};
    }
    // Directions come before the table, so a row whose word also parses as a direction would never
    // run.
    if (const auto direction = parse_direction(verb)) {
        return move(player, *direction);
    }
    for (const Verb& known : verbs) {
        // Whole words only: sc works because it has its own row, while sco gets the hint. For Hunt
        // VEX the verb becomes hunt, but VEX is passed on as typed and hunt lowers it itself.
        if (known.word == verb) {
            return known.run(player, rest_of_line);
        }
    }
    return unknown();
}

}  // namespace practice
