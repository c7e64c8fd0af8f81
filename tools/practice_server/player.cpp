/*
 * Keeps the count and charges of items consistent and derives a new character from its name.
 */
#include "practice_server/player.h"

#include <cstddef>
#include <utility>

namespace practice {

bool ChargedItem::use() {
    if (count <= 0 || charges <= 0) {
        return false;
    }
    --charges;
    // With 2 items of 2 charges, the second use leaves 1 item with 2 charges.
    if (charges == 0) {
        return use_whole();
    }
    return true;
}

bool ChargedItem::use_whole() {
    if (count <= 0) {
        return false;
    }
    --count;
    charges = count > 0 ? charges_per_item : 0;
    return true;
}

Player new_player(std::string name) {
    // Names with the same letter sum, such as "Abc" and "Acb", share class and team.
    std::size_t seed = 0;
    for (const char c : name) {
        seed += static_cast<unsigned char>(c);
    }
    Player player;
    player.name = std::move(name);
    player.player_class = classes[seed % classes.size()];
    player.team = teams[seed % teams.size()];
    return player;
}

}  // namespace practice
