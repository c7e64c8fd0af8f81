// TressilMIPClient glue: process_line and process_prompt.

#include <QTimer>
#include <chrono>
#include <string>
#include <variant>

#include "app/game_speech.h"
#include "app/tressil_mip_client.h"
#include "game/character_stats.h"
#include "game/line_text.h"
#include "game/white_space.h"
#include "net/ascii_text.h"

namespace {

constexpr std::chrono::milliseconds identification_delay{500};

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void TressilMIPClient::process_line(std::string_view line) {
    // A blank line is not shown, but it ends the line a prompt left open, so
    // that what follows a prompt the server ended starts a line of its own.
    if (is_blank(line)) {
        end_console_line();
        return;
    }
    // Packets, login detection and the recognisers read the line's ASCII;
    // the console shows every character. Most lines are ASCII throughout and
    // hold no packet: those are read in place.
    const bool ascii = is_ascii(line);
    std::string ascii_part = ascii ? std::string() : ascii_text(line);
    std::string_view text = line;
    std::string text_part;
    // Only the first packet is applied; any others on the line go unread.
    if (const std::optional<std::string_view> body =
            first_packet_body(ascii ? line : std::string_view(ascii_part))) {
        if (debug_mode) {
            add_output("[MIP: " + std::string(*body) + "]\n", ColourTag::debug);
        }
        process_mip_data(*body);
        text_part = without_packets(line);
        text = text_part;
        if (is_blank(text)) {
            return;
        }
        if (!ascii) {
            ascii_part = without_packets(ascii_part);
        }
    }
    const std::string_view recognised = ascii ? text : ascii_part;
    if (!logged_in && patterns.is_login(recognised)) {
        logged_in = true;
        add_output("[Login detected - sending MIP identification]\n", ColourTag::debug);
        QTimer::singleShot(identification_delay, this, [this] { send_mip_identification(); });
    }
    add_output_ansi(text, LineEnd::added);
    game_speech->say_line(text);
    std::string clean;
    const std::string_view clean_text = without_colour_codes(recognised, clean);
    // A word that touches a character past ASCII is no word: those are read
    // in the whole line, not in its ASCII alone.
    std::string whole_clean;
    recent_words.add_line(ascii ? clean_text : without_colour_codes(text, whole_clean));
    for (const Finding& finding : patterns.find_in_line(clean_text)) {
        apply_finding(finding);
    }
}

void TressilMIPClient::process_prompt(std::string_view prompt) {
    if (is_blank(prompt)) {
        return;
    }
    add_output_ansi(prompt);
    // Most prompts are ASCII throughout: those are read without a copy.
    const bool ascii = is_ascii(prompt);
    const std::string ascii_part = ascii ? std::string() : ascii_text(prompt);
    std::string clean;
    if (const std::optional<HpSp> found = patterns.find_prompt(
            without_colour_codes(ascii ? prompt : std::string_view(ascii_part), clean))) {
        update_hp_sp(found->hp, found->max_hp, found->sp, found->max_sp);
    } else {
        // An HP/SP prompt comes with every round of a fight: its readings
        // are read on demand, and a quarter crossed is announced.
        game_speech->say_line(prompt);
    }
}

void TressilMIPClient::apply_finding(const Finding& finding) {
    std::visit(
        Overloaded{
            [this](const HpSp& found) {
                update_hp_sp(found.hp, found.max_hp, found.sp, found.max_sp);
            },
            [this](const StatFound& found) {
                show_panel_edit(apply_stat(player_state, found.stat, found.text, found.number));
            },
            [this](const WarStarted&) {
                player_state.war_status = "Active";
                player_state.war_start_time = wall_clock();
                war_tally.started_at(*player_state.war_start_time);
                update_war_display();
            },
            [this](const WarEnded&) {
                player_state.war_status = "Peace";
                player_state.war_start_time.reset();
                update_war_display();
            },
            [this](const RoomFound& found) {
                player_state.room = found.room;
                show_panel_edit({PanelLabel::room, "Room: " + found.room});
            },
            [this](const HuntFound& found) {
                player_state.hunting = found.hunting;
                player_state.hunted_by = found.hunted_by;
                update_hunting();
            },
        },
        finding);
}
