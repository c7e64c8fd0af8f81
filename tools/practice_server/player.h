#pragma once

#include <string>

#include "practice_server/world.h"

namespace practice {

// An item with charges: when the one in hand runs dry the next one is taken
// with a full set of charges.
struct ChargedItem {
    int count = 0;
    int charges = 0;  // left in the one in hand
    int charges_per_item = 0;

    // Spends one charge; false when there is none left.
    bool use();
    // Spends the one in hand, whatever charges it has left, as a thrown item
    // is spent; false when there is none.
    bool use_whole();
};

struct Inventory {
    int heals = 3;
    int heal_amount = 25;
    ChargedItem wands{1, 3, 3};
    ChargedItem teleports{1, 2, 2};
    ChargedItem poison_globs{2, 2, 2};
};

struct Settings {
    bool autoheal = false;
    bool brief = false;
    bool combat_brief = false;
};

struct Player {
    std::string name;
    std::string player_class;
    std::string team;
    int level = 1;
    int credits = 100;
    int kills = 0;  // players slain; the practice world has none to slay
    int deaths = 0;
    int monsters_slain = 0;  // what levels a character up
    int hp = 60;
    int max_hp = 60;
    int sp = 40;
    int max_sp = 40;
    RoomId room = start_room;
    std::string hunting;    // empty while hunting nobody
    std::string hunted_by;  // empty while nobody hunts the player
    Inventory inventory;
    Settings settings;
    int foe_hp = 0;  // what the room's monster has left; 0 before the first blow
};

// A fresh character; class and team follow from the name, so the same name
// always plays the same character.
Player new_player(std::string name);

}  // namespace practice
