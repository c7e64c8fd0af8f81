// TressilMIPClient glue: the connect action, the queue poll and a reader's hand-over.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <string>
#include <utility>

#include "app/console_view.h"
#include "app/theme.h"
#include "app/tressil_mip_client.h"
#include "net/endpoint.h"

void TressilMIPClient::reconnect() {
    const Endpoint endpoint = default_endpoint();
    connect_to_mud(endpoint.host, endpoint.port);
}

void TressilMIPClient::connect_to_mud(const std::string& host, int port) {
    if (Failure failure = open_connection(host, port)) {
        show_error("Error", QString::fromStdString("Connection failed: " + *failure));
        return;
    }
    current_connection = ++connections_opened;
    try {
        reader_thread = start_reader({socket, message_queue, connected, current_connection});
    } catch (const std::exception& e) {
        // No reader will ever hand this connection's end over: end it here.
        socket->stop();
        connected->store(false);
        show_disconnected();
        show_error("Error", QString("Connection failed: ") + e.what());
        return;
    }
    set_text_colour(conn_status, QColor("green"));
    conn_status->setText("Connected");
    reconnect_btn->setText("Reconnect");
    // One poll chain at a time: restarting the single timer replaces any
    // pass already waiting.
    poll_timer->start(poll_period);
    add_output("Connected to " + host + ":" + std::to_string(port) + "\n", ColourTag::green);
    add_output("MIP Enhanced Client Ready\n", ColourTag::cyan);
    add_output("[MIP identification will be sent after login]\n", ColourTag::debug);
    cmd_entry->setFocus();
}

void TressilMIPClient::process_queue() {
    const auto pass_start = poll_clock();
    // Everything a pass writes is laid out once, at its end.
    const ConsoleView::Batch console_batch(*output);
    while (poll_clock() - pass_start < poll_pass_budget && handle_next_event()) {
    }
    if (unhandled_events.done()) {
        // Let go of the handled batch at once: it may hold a long line.
        unhandled_events.start({});
    }
    if (!unhandled_events.done() || !message_queue->empty()) {
        poll_timer->start(0);
    } else if (connected->load()) {
        poll_timer->start(poll_period);
    }
}

// Handles the next event of the batch in hand, or else takes the next
// message from the queue; false when there is nothing left to do.
bool TressilMIPClient::handle_next_event() {
    if (!unhandled_events.done()) {
        handle_event(unhandled_events.take());
        return true;
    }
    ReaderMessage message{ReaderEnded{0}};
    if (!message_queue->take(message)) {
        return false;
    }
    if (auto* batch = std::get_if<EventBatch>(&message)) {
        unhandled_events.start(std::move(*batch));
    } else {
        hand_over_end(std::get<ReaderEnded>(message).connection_id);
    }
    return true;
}

void TressilMIPClient::handle_event(EventView event) {
    // A handler that fails gives up its one event; the next is handled as usual.
    try {
        switch (event.kind) {
            case EventKind::line:
                process_line(event.text);
                break;
            case EventKind::prompt:
                process_prompt(event.text);
                break;
            case EventKind::error:
                add_output("\n*** " + std::string(event.text) + " ***\n", ColourTag::red);
                break;
        }
    } catch (...) {  // NOLINT(bugprone-empty-catch): giving the event up is the handling
    }
}

// The end of a reader whose connection is no longer current changes nothing:
// a reconnect has already made a newer connection current.
void TressilMIPClient::hand_over_end(std::uint64_t connection_id) {
    if (connection_id != current_connection) {
        return;
    }
    connected->store(false);
    show_disconnected();
}

void TressilMIPClient::show_disconnected() {
    set_text_colour(conn_status, QColor("red"));
    conn_status->setText("Disconnected");
}
