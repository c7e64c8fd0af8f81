// TressilMIPClient glue: process_mip_data and send_mip_identification.

#include <string>

#include "app/tressil_mip_client.h"
#include "game/mip_identification.h"
#include "game/mip_packet.h"

void TressilMIPClient::process_mip_data(std::string_view body) {
    const PacketOutcome outcome = apply_mip_body(player_state, body);
    for (const PanelEdit& edit : outcome.edits) {
        show_panel_edit(edit);
    }
    if (outcome.settings_changed) {
        update_settings_display();
    }
    // A packet that failed part-way keeps what it applied but leaves the bars
    // as they were.
    if (outcome.error) {
        if (debug_mode) {
            add_output("[MIP Error: " + *outcome.error + "]\n", ColourTag::debug);
        }
        return;
    }
    if (outcome.hp_sp_changed) {
        update_hp_sp_display();
    }
}

void TressilMIPClient::send_mip_identification() {
    // During a reconnect it waits for the new connection, and goes with it
    // if that connect fails.
    if (link.connecting()) {
        link.when_live([this] { send_mip_identification(); });
        return;
    }
    if (!connected->load() || !socket) {
        return;
    }
    const auto report = [this](const std::string& failure) {
        add_output("[Failed to send MIP identification: " + failure + "]\n", ColourTag::debug);
    };
    if (Failure failure = socket->send_bytes(mip_identification)) {
        report(*failure);
        return;
    }
    add_output("[MIP client identification sent]\n", ColourTag::debug);
    if (Failure failure = socket->send_bytes(mip_enable_command)) {
        report(*failure);
    }
}
