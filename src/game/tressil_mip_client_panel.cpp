// TressilMIPClient glue: the update_ operations that show player_state on the panel.

#include <QTimer>

#include "app/percent_bar.h"
#include "app/status_panel.h"
#include "app/tressil_mip_client.h"
#include "app/value_label.h"
#include "game/panel_texts.h"

namespace {

void show_bar(PercentBar* bar, ValueLabel* text, const BarReading& reading) {
    bar->set_percent(reading.percent);
    text->set_text(reading.text);
}

}  // namespace

void TressilMIPClient::update_hp_sp_display() {
    show_bar(hp_bar, hp_text, packet_bar_reading(player_state.hp, player_state.max_hp));
    show_bar(sp_bar, sp_text, packet_bar_reading(player_state.sp, player_state.max_sp));
}

void TressilMIPClient::update_hp_sp(std::int64_t hp, std::int64_t max_hp, std::int64_t sp,
                                    std::int64_t max_sp) {
    player_state.hp = hp;
    player_state.max_hp = max_hp;
    player_state.sp = sp;
    player_state.max_sp = max_sp;
    show_bar(hp_bar, hp_text, prompt_bar_reading(hp, max_hp));
    show_bar(sp_bar, sp_text, prompt_bar_reading(sp, max_sp));
}

void TressilMIPClient::update_war_display() {
    war_label->set_text("Status: " + player_state.war_status);
    if (war_clock_running(player_state)) {
        update_war_timer();
    } else {
        war_timer->clear();
    }
}

void TressilMIPClient::update_war_timer() {
    if (!war_clock_running(player_state)) {
        return;
    }
    const double elapsed = wall_clock() - *player_state.war_start_time;
    war_timer->set_text(war_duration_text(elapsed));
    // Restarting the one timer replaces a tick still waiting from before a
    // war restarted: the clock takes the new start's phase at once.
    war_tick->start(war_tick_delay(elapsed));
}

void TressilMIPClient::update_hunting() {
    hunt_label->set_text(names_text("Hunting: ", player_state.hunting));
    hunted_label->set_text(names_text("Hunted by: ", player_state.hunted_by));
}

void TressilMIPClient::update_settings_display() {
    autoheal_label->set_text(setting_text("Autoheal: ", player_state.autoheal));
    brief_label->set_text(setting_text("Brief: ", player_state.brief));
    combat_brief_label->set_text(setting_text("Combat Brief: ", player_state.combat_brief));
}

void TressilMIPClient::show_panel_edit(const PanelEdit& edit) {
    status_panel->show_text(edit.label, edit.text);
}
