// TressilMIPClient glue: the update_ operations that show player_state and announce changes.

#include <QTimer>

#include "app/announcer.h"
#include "app/percent_bar.h"
#include "app/status_panel.h"
#include "app/tressil_mip_client.h"
#include "app/value_label.h"
#include "game/panel_texts.h"

namespace {

// A bar, its "{value}/{maximum}" text, and how it is announced.
struct BarWidgets {
    PercentBar* bar;
    ValueLabel* text;
    AnnouncementTopic topic;
    std::string_view caption;
};

// A reading that did not move is not news, though both bars are shown
// again whenever either changes: a bar the game never mentioned is no more
// "below a quarter" than it was.
void show_bar(Announcer& announcer, const BarWidgets& shown, const BarReading& reading) {
    const bool moved = shown.bar->set_reading(reading.percent, reading.text);
    shown.text->set_text(reading.text);
    if (moved) {
        announcer.note(shown.topic, bar_announcement(shown.caption, reading));
    }
}

void show_bars(TressilMIPClient& client, const BarReading& hp, const BarReading& sp) {
    show_bar(*client.announcer, {client.hp_bar, client.hp_text, AnnouncementTopic::hp, "HP"}, hp);
    show_bar(*client.announcer, {client.sp_bar, client.sp_text, AnnouncementTopic::sp, "SP"}, sp);
}

}  // namespace

void TressilMIPClient::update_hp_sp_display() {
    show_bars(*this, packet_bar_reading(player_state.hp, player_state.max_hp),
              packet_bar_reading(player_state.sp, player_state.max_sp));
}

void TressilMIPClient::update_hp_sp(std::int64_t hp, std::int64_t max_hp, std::int64_t sp,
                                    std::int64_t max_sp) {
    player_state.hp = hp;
    player_state.max_hp = max_hp;
    player_state.sp = sp;
    player_state.max_sp = max_sp;
    show_bars(*this, prompt_bar_reading(hp, max_hp), prompt_bar_reading(sp, max_sp));
}

void TressilMIPClient::update_war_display() {
    war_label->set_text("Status: " + player_state.war_status);
    announce_war();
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
    announce_hunted_by();
}

void TressilMIPClient::update_settings_display() {
    autoheal_label->set_text(setting_text("Autoheal: ", player_state.autoheal));
    brief_label->set_text(setting_text("Brief: ", player_state.brief));
    combat_brief_label->set_text(setting_text("Combat Brief: ", player_state.combat_brief));
}

void TressilMIPClient::show_panel_edit(const PanelEdit& edit) {
    status_panel->show_text(edit.label, edit.text);
    war_tally.learned(edit.label, player_state);
    if (edit.label == PanelLabel::war_status) {
        announce_war();
    } else if (edit.label == PanelLabel::hunted_by) {
        announce_hunted_by();
    }
}

// A war that ends says what it brought, in the console and aloud (and so
// to a player away from the window), in place of "War ended".
void TressilMIPClient::announce_war() {
    const Announcement war = war_announcement(player_state.war_status);
    if (!war_tally.status_is(player_state.war_status)) {
        announcer->note(AnnouncementTopic::war, war);
        return;
    }
    const std::string text = war_report_text(war_tally.ended_war(wall_clock()));
    add_output("[" + text + "]\n", ColourTag::debug);
    announcer->note_news(AnnouncementTopic::war, {war.state, text});
}

// As the label shows it: cut like it when a server sends a megabyte.
void TressilMIPClient::announce_hunted_by() {
    std::string shown = hunted_label->text().toStdString();
    announcer->note(AnnouncementTopic::hunted_by, {shown, shown});
}
