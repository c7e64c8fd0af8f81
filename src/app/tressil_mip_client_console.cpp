// TressilMIPClient glue: add_output, add_output_ansi and the Debug switch.

#include <QCheckBox>

#include "app/console/console_view.h"
#include "app/console/sgr_colouring.h"
#include "app/tressil_mip_client.h"

// Scrolls after each append, so the newest text is in view even if the player had moved up in the
// console.
void TressilMIPClient::add_output(std::string_view text, ColourTag tag) {
    output->append_text(text, tag);
    output->scroll_to_end();
}

void TressilMIPClient::add_output_ansi(std::string_view text, LineEnd end) {
    ShownText shown = split_sgr(text);
    if (end == LineEnd::added) {
        // Its colour is never seen: an LF only ends the line.
        shown.runs.push_back({ColourTag::white, "\n"});
    }
    output->append_runs(shown.runs);
    output->scroll_to_end();
    // However many bells the text holds, it sounds at most one, and bell_limiter is asked only
    // when there is a bell to sound.
    if (shown.bell && bell_limiter.ring(BellLimiter::Clock::now())) {
        sound_bell();
    }
}

void TressilMIPClient::end_console_line() {
    const Scrollback& text = output->scrollback();
    // An empty last line is already a fresh start; a line end there would leave a blank line.
    if (text.line_length(text.last_line()) > 0) {
        add_output("\n");
    }
}

void TressilMIPClient::toggle_debug() {
    // Takes the box's state instead of flipping debug_mode, so the two cannot drift apart.
    debug_mode = debug_check->isChecked();
    add_output(
        debug_mode ? "[Debug mode enabled - MIP data will be shown]\n" : "[Debug mode disabled]\n",
        ColourTag::debug);
}
