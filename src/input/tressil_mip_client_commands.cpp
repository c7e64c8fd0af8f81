// TressilMIPClient glue: send_command and the history keys.

#include <QLineEdit>
#include <optional>

#include "app/masked_entry_events.h"
#include "app/tressil_mip_client.h"
#include "input/command_history.h"
#include "input/command_words.h"
#include "input/refusal_notice.h"

void TressilMIPClient::send_command() {
    const std::string typed = cmd_entry->text().toStdString();
    const bool live = connected->load() && socket;
    // An empty line answers a pager's "press return"; with no connection
    // there is nothing to answer.
    if (typed.empty() && !live) {
        return;
    }
    if (!live) {
        add_reply("*** Not connected ***\n", ColourTag::red);
    } else if (!server_echoes && is_client_command_word(typed)) {
        // Never a password, which goes to the server whatever it says.
        send_mip_identification();
        cmd_entry->clear();
        return;
    } else {
        // A password, or the empty line a pager waits for, is neither shown
        // nor kept.
        const SentCommand command{typed, server_echoes || typed.empty()};
        const ServerLink::CommandSend sent = link.send_command(command);
        if (sent.failure) {
            // Not ASCII, or the socket took none of it (broken, still
            // connecting, or the server not reading for 0.1 s): nothing of it
            // went out, and the text stays to be mended or sent again.
            add_reply("*** Send failed ***\n", ColourTag::red);
            add_reply(refusal_notice(typed, *sent.failure), ColourTag::debug);
        } else {
            // Shown now, or once the server's text from before it is.
            if (!sent.echo_waits) {
                show_sent_command(command);
            }
            if (command.hidden) {
                history_index = static_cast<int>(command_history.size());
            } else {
                history_record(command_history, history_index, typed);
            }
            cmd_entry->clear();
        }
    }
    cmd_entry->setFocus();
}

void TressilMIPClient::show_sent_command(const SentCommand& command) {
    if (command.hidden) {
        // The server's reply starts a line of its own, as it would after an
        // echoed command.
        end_console_line();
    } else {
        add_output("> " + command.text + "\n", ColourTag::cyan);
    }
}

void TressilMIPClient::set_server_echo(bool on) {
    if (on == server_echoes) {
        return;
    }
    server_echoes = on;
    // What was typed hidden stays hidden: it is not shown once the server
    // gives the echo back.
    if (!on) {
        cmd_entry->clear();
    }
    cmd_entry->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    cmd_entry->setAccessibleDescription(on ? "Password, hidden while typed" : "");
    tell_echo_mode_changed(cmd_entry);
}

namespace {

void show_step(QLineEdit* entry, const std::optional<std::string>& text) {
    if (text) {
        entry->setText(QString::fromStdString(*text));
    }
}

}  // namespace

void TressilMIPClient::history_up() {
    show_step(cmd_entry, history_step_up(command_history, history_index));
}

void TressilMIPClient::history_down() {
    show_step(cmd_entry, history_step_down(command_history, history_index));
}
