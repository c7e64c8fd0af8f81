/*
 * Turns a player's state and the war report into packet lines, one small builder for each status
 * group. status_packets tests the group bits in a fixed order, calls the matching builders and
 * joins their lines into one string. The builders only read their arguments, so any combination of
 * groups can be asked for at any time.
 */
#include "practice_server/status_packets.h"

#include "practice_server/mip_packet.h"

namespace practice {

namespace {

// Gives the client a name to show even when there is no hunter or prey, where an empty value would
// otherwise go out.
std::string or_nobody(const std::string& name) {
    return name.empty() ? "Nobody" : name;
}

MipPacket vitals_packet(const Player& p) {
    MipPacket packet;
    packet.add("HP", p.hp).add("MAXHP", p.max_hp).add("SP", p.sp).add("MAXSP", p.max_sp);
    return packet;
}

MipPacket character_packet(const Player& p) {
    MipPacket packet;
    packet.add("CLASS", p.player_class).add("TEAM", p.team).add("LEVEL", p.level);
    packet.add("CREDITS", p.credits).add("KILLS", p.kills).add("DEATHS", p.deaths);
    return packet;
}

// Area and room name come from the world table, not from the player, who holds only a room id; an
// id outside that table makes room_at throw.
MipPacket location_packet(const Player& p) {
    const Room& room = room_at(p.room);
    MipPacket packet;
    packet.add("AREA", room.area).add("ROOM", room.name);
    return packet;
}

MipPacket war_packet(const WarReport& war) {
    MipPacket packet;
    packet.add("WARSTATUS", war.status);
    // The status goes out either way, so in peace the packet holds WARSTATUS alone.
    if (!war.duration.empty()) {
        packet.add("WARDURATION", war.duration);
    }
    return packet;
}

MipPacket hunt_packet(const Player& p) {
    MipPacket packet;
    packet.add("HUNTING", or_nobody(p.hunting)).add("HUNTEDBY", or_nobody(p.hunted_by));
    return packet;
}

// Each count goes before its amount or charges: the client shows an item
// when the second of the pair arrives.
MipPacket items_packet(const Player& p) {
    const Inventory& inv = p.inventory;
    MipPacket packet;
    packet.add("HEALS", inv.heals).add("HEALAMOUNT", inv.heal_amount);
    packet.add("WANDS", inv.wands.count).add("WANDCHARGES", inv.wands.charges);
    packet.add("TELEPORTS", inv.teleports.count).add("TELEPORTCHARGES", inv.teleports.charges);
    packet.add("POISONGLOBS", inv.poison_globs.count);
    packet.add("POISONCHARGES", inv.poison_globs.charges);
    return packet;
}

MipPacket settings_packet(const Player& p) {
    const Settings& s = p.settings;
    MipPacket packet;
    // Flags travel as the numbers 1 and 0.
    packet.add("AUTOHEAL", s.autoheal ? 1 : 0).add("BRIEF", s.brief ? 1 : 0);
    packet.add("COMBATBRIEF", s.combat_brief ? 1 : 0);
    return packet;
}

}  // namespace

std::string status_packets(const Player& player, const WarReport& war, StatusGroups groups) {
    std::string out;
    // With groups 5, binary 101, the vitals and location tests pass and two lines result; with
    // groups 0 the string stays empty.
    const auto wanted = [groups](StatusGroups group) { return (groups & group) != 0; };
    if (wanted(status_group::vitals)) {
        out += vitals_packet(player).line();
    }
    if (wanted(status_group::character)) {
        out += character_packet(player).line();
    }
    if (wanted(status_group::location)) {
        out += location_packet(player).line();
    }
    if (wanted(status_group::war)) {
        out += war_packet(war).line();
    }
    if (wanted(status_group::hunt)) {
        out += hunt_packet(player).line();
    }
    if (wanted(status_group::items)) {
        out += items_packet(player).line();
    }
    if (wanted(status_group::settings)) {
        out += settings_packet(player).line();
    }
    return out;
}

}  // namespace practice
