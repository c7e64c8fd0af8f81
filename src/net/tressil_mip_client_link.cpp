// TressilMIPClient glue: the connect action, the queue poll and a reader's hand-over.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <string>

#include "app/announcer.h"
#include "app/console_view.h"
#include "app/theme.h"
#include "app/tressil_mip_client.h"
#include "net/endpoint.h"

// The client's handlers, as the poll sees them.
class TressilMIPClient::PollHandlers final : public PollHandler {
  public:
    explicit PollHandlers(TressilMIPClient& client) : client_(client) {}

    void line(std::string_view text) override { client_.process_line(text); }
    void prompt(std::string_view text) override { client_.process_prompt(text); }
    void error(std::string_view text) override {
        client_.add_output("\n*** " + std::string(text) + " ***\n", ColourTag::red);
    }
    void connection_ended() override { client_.show_disconnected(); }

  private:
    TressilMIPClient& client_;
};

void TressilMIPClient::reconnect() {
    const Endpoint endpoint = default_endpoint();
    connect_to_mud(endpoint.host, endpoint.port);
}

// A click while a connect is under way starts afresh: the open abandons the
// pending connect, whose outcome is then never shown.
void TressilMIPClient::connect_to_mud(const std::string& host, int port) {
    open_connection(host, port, [this, host, port](const Failure& failure) {
        if (failure) {
            show_error("Error", QString::fromStdString("Connection failed: " + *failure));
            // The poll waited while the connect was under way; what the old
            // connection left in the queue is shown now.
            poll_timer->start(0);
            return;
        }
        start_session(host, port);
    });
}

void TressilMIPClient::start_session(const std::string& host, int port) {
    try {
        reader_thread = start_reader({socket, message_queue, connected, queue_poll.make_current()});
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
    announcer->note_event(AnnouncementTopic::connection, "Connected");
    reconnect_btn->setText("Reconnect");
    // One poll chain at a time: restarting the single timer replaces any
    // pass already waiting.
    poll_timer->start(QueuePoll::period);
    add_output("Connected to " + host + ":" + std::to_string(port) + "\n", ColourTag::green);
    add_output("MIP Enhanced Client Ready\n", ColourTag::cyan);
    add_output("[MIP identification will be sent after login]\n", ColourTag::debug);
    cmd_entry->setFocus();
}

void TressilMIPClient::process_queue() {
    // While a connect is under way the queue waits, as it would behind a
    // connect that held the UI thread: whatever the old connection left is
    // shown after the new connection's messages, and its end, handed over
    // then, no longer concerns the current connection.
    if (pending_connect) {
        poll_timer->stop();
        return;
    }
    if (socket) {
        socket->send_rest();
    }
    PollHandlers handlers(*this);
    std::optional<std::chrono::milliseconds> next;
    {
        // Everything a pass writes is laid out once, and announced once, at
        // its end.
        const ConsoleView::Batch console_batch(*output);
        const Announcer::Batch announcements(*announcer);
        next = queue_poll.run_pass(handlers, poll_clock);
    }
    if (!next) {
        poll_timer->stop();
    } else if (!poll_timer->isActive() || poll_timer->intervalAsDuration() != *next) {
        poll_timer->start(*next);
    }
}

void TressilMIPClient::show_disconnected() {
    set_text_colour(conn_status, QColor("red"));
    conn_status->setText("Disconnected");
    announcer->note_event(AnnouncementTopic::connection, "Disconnected");
}
