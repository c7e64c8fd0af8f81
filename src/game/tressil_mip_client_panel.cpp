// TressilMIPClient glue: the update_ operations that show player_state on the panel.

#include <QTimer>

#include "app/label_text.h"
#include "app/percent_bar.h"
#include "app/tressil_mip_client.h"
#include "game/panel_texts.h"

namespace {

void show_bar(PercentBar* bar, QLabel* text, const BarReading& reading) {
    bar->set_percent(reading.percent);
    set_label_text(text, reading.text);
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
    set_label_text(war_label, "Status: " + player_state.war_status);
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
    set_label_text(war_timer, war_duration_text(elapsed));
    // Restarting the one timer replaces a tick still waiting from before a
    // war restarted: the clock takes the new start's phase at once.
    war_tick->start(war_tick_delay(elapsed));
}

void TressilMIPClient::update_hunting() {
    set_label_text(hunt_label, names_text("Hunting: ", player_state.hunting));
    set_label_text(hunted_label, names_text("Hunted by: ", player_state.hunted_by));
}

void TressilMIPClient::update_settings_display() {
    set_label_text(autoheal_label, setting_text("Autoheal: ", player_state.autoheal));
    set_label_text(brief_label, setting_text("Brief: ", player_state.brief));
    set_label_text(combat_brief_label, setting_text("Combat Brief: ", player_state.combat_brief));
}

void TressilMIPClient::show_panel_edit(const PanelEdit& edit) {
    set_label_text(label_for(edit.label), edit.text);
}

QLabel* TressilMIPClient::label_for(PanelLabel label) const {
    switch (label) {
        case PanelLabel::class_:
            return labels.at("class");
        case PanelLabel::team:
            return labels.at("team");
        case PanelLabel::level:
            return labels.at("level");
        case PanelLabel::credits:
            return labels.at("credits");
        case PanelLabel::kills:
            return labels.at("kills");
        case PanelLabel::deaths:
            return labels.at("deaths");
        case PanelLabel::area:
            return area_label;
        case PanelLabel::room:
            return room_label;
        case PanelLabel::war_status:
            return war_label;
        case PanelLabel::war_duration:
            return war_timer;
        case PanelLabel::hunting:
            return hunt_label;
        case PanelLabel::hunted_by:
            return hunted_label;
        case PanelLabel::heals:
            return items_labels.at("heals");
        case PanelLabel::wands:
            return items_labels.at("wands");
        case PanelLabel::teleports:
            return items_labels.at("teleports");
        case PanelLabel::poison_globs:
            return items_labels.at("poison_globs");
    }
    return war_timer;
}
