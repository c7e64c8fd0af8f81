// TressilMIPClient glue: the game's speech, the review keys, the notices
// said as replies and the masked entry's events.

#include <QLineEdit>
#include <string>

#include "app/console/console_view.h"
#include "app/game_speech.h"
#include "app/masked_entry_events.h"
#include "app/percent_bar.h"
#include "app/review_keys.h"
#include "app/spoken_text.h"
#include "app/tressil_mip_client.h"
#include "app/value_label.h"

namespace {

std::string bar_said(const PercentBar* bar) {
    return spoken_bar(bar->caption().toStdString(), bar->reading().toStdString(),
                      bar->shown_percent());
}

std::string label_text(const ValueLabel* label) {
    return label->text().toStdString();
}

}  // namespace

// Outside every layout: it shows nothing and takes no room.
void TressilMIPClient::build_speech() {
    install_masked_entry_events();
    hp_bar->set_caption("HP");
    sp_bar->set_caption("SP");
    game_speech = new GameSpeech(master);
    game_speech->setObjectName("game_speech");
    game_speech->setAccessibleName("Game speech");
    // The keys live with the window, which outlives the client: they read
    // its widgets, never the client.
    ReviewKeys::Readings readings{
        [hp = hp_bar, sp = sp_bar] { return bar_said(hp) + ". " + bar_said(sp); },
        [status = war_label, clock = war_timer] {
            return spoken_war(label_text(status), label_text(clock));
        },
        [hunting = hunt_label, hunted = hunted_label] {
            return label_text(hunting) + ". " + label_text(hunted);
        },
    };
    review_keys = new ReviewKeys(master, *game_speech, output->scrollback(), std::move(readings));
}

// Said together when both come from one key: "Send failed. Only ASCII
// characters can be sent: é".
void TressilMIPClient::add_reply(std::string_view text, ColourTag tag) {
    add_output(text, tag);
    game_speech->say(spoken_notice(text), Urgency::reply);
}
