// TressilMIPClient glue: the connect action's dialog, labels and console messages, and the
// queue poll's timer and wake.

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <optional>
#include <string>
#include <utility>

#include "app/announcer.h"
#include "app/console/console_view.h"
#include "app/theme.h"
#include "app/tressil_mip_client.h"
#include "net/endpoint.h"

// The client's handlers, as the poll sees them.
class TressilMIPClient::PollHandlers final : public PollHandler {
  public:
    explicit PollHandlers(TressilMIPClient& client) : client_(client) {}

    void line(std::string_view text) override {
        open_batches();
        client_.process_line(text);
    }
    void prompt(std::string_view text) override {
        open_batches();
        client_.process_prompt(text);
    }
    void error(std::string_view text) override {
        open_batches();
        client_.add_output("\n*** " + std::string(text) + " ***\n", ColourTag::red);
    }
    void server_echo(bool on) override {
        open_batches();
        client_.set_server_echo(on);
    }
    void command_sent(const SentCommand& command) override {
        open_batches();
        client_.show_sent_command(command);
    }
    void connection_ended() override {
        open_batches();
        client_.set_server_echo(false);
        client_.show_disconnected();
    }

  private:
    // Everything a pass writes is laid out once, and announced once, at its
    // end. The batches open with its first event: a pass that finds none
    // touches no widget.
    void open_batches() {
        if (!console_batch_) {
            console_batch_.emplace(*client_.output);
            announcements_.emplace(*client_.announcer);
        }
    }

    TressilMIPClient& client_;
    // Closed in reverse order: the announcement follows the layout.
    std::optional<ConsoleView::Batch> console_batch_;
    std::optional<Announcer::Batch> announcements_;
};

// The link reaches the UI thread through this client's event loop; what is
// still queued there when the client goes is dropped with it.
LinkHost TressilMIPClient::link_host() {
    return {[this](std::function<void()> task) {
                QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
            },
            [this](std::chrono::milliseconds delay, std::function<void()> task) {
                QTimer::singleShot(delay, Qt::PreciseTimer, this, std::move(task));
            }};
}

void TressilMIPClient::reconnect() {
    const Endpoint endpoint = default_endpoint();
    connect_to_mud(endpoint.host, endpoint.port);
}

// A stray F5 in the middle of a fight must not drop the character: the
// notice is said to screen readers too, wherever the focus is.
void TressilMIPClient::press_reconnect_key() {
    if (reconnect_key.press(connected->load(), key_clock()) == ReconnectKey::Action::connect) {
        reconnect();
        return;
    }
    add_reply("[Press F5 again to reconnect]\n", ColourTag::debug);
}

// A click while a connect is under way starts afresh: the link abandons the
// pending connect, whose outcome is then never shown.
void TressilMIPClient::connect_to_mud(const std::string& host, int port) {
    reconnect_key.forget();
    link.open({host, port}, [this, host, port](const Failure& failure) {
        if (failure) {
            // Only a connection that could not get its reader ends here;
            // otherwise the current one, if any, ends through its reader.
            if (!connected->load() && conn_status->text() == "Connected") {
                show_disconnected();
            }
            show_error("Error", QString::fromStdString("Connection failed: " + *failure));
            return;
        }
        start_session(host, port);
    });
}

void TressilMIPClient::start_session(const std::string& host, int port) {
    set_server_echo(false);
    set_readable_text_colour(conn_status, QColor("green"));
    conn_status->setText("Connected");
    announcer->note_event(AnnouncementTopic::connection, "Connected");
    show_reconnect_button();
    // One poll chain at a time: restarting the single timer replaces any
    // pass already waiting.
    poll_timer->start(QueuePoll::period);
    watch_queue();
    add_output("Connected to " + host + ":" + std::to_string(port) + "\n", ColourTag::green);
    add_output("MIP Enhanced Client Ready\n", ColourTag::cyan);
    add_output("[MIP identification will be sent after login]\n", ColourTag::debug);
    // The first start's hint has done its work.
    cmd_entry->setPlaceholderText({});
    cmd_entry->setFocus();
}

// A reader that posts to the empty queue wakes the UI thread, which hands
// the text over at once after a pause, or brings the poll's next pass
// forward while text keeps coming (see WakePacing); the poll goes on for
// what no post announces (a write's rest, a pass that left events, the end
// of a connect). Without the wake's descriptor the poll alone serves.
void TressilMIPClient::watch_queue() {
    const Wakeup& wakeup = message_queue->wakeup();
    if (queue_wake != nullptr) {
        // A new connection's first text comes after a pause.
        queue_wake->setEnabled(true);
        return;
    }
    if (wakeup.descriptor() < 0) {
        return;
    }
    queue_wake = new QSocketNotifier(wakeup.descriptor(), QSocketNotifier::Read, this);
    QObject::connect(queue_wake, &QSocketNotifier::activated, this, [this] {
        message_queue->wakeup().clear();
        const std::chrono::milliseconds delay = link.woken(poll_clock());
        if (delay == std::chrono::milliseconds::zero()) {
            process_queue();
        } else if (!poll_timer->isActive() || poll_timer->remainingTimeAsDuration() > delay) {
            poll_timer->start(delay);
        }
    });
}

void TressilMIPClient::process_queue() {
    // Posts while the wake was off may have signalled it: the pass takes
    // what they brought.
    if (queue_wake != nullptr && !queue_wake->isEnabled()) {
        message_queue->wakeup().clear();
    }
    std::optional<std::chrono::milliseconds> next;
    {
        PollHandlers handlers(*this);
        next = link.run_pass(handlers, poll_clock);
    }
    // While the poll paces a stream, its next pass comes no later than a
    // woken one would: the wake is off until then.
    if (queue_wake != nullptr) {
        queue_wake->setEnabled(!link.poll_paces_stream());
    }
    backlog_memory.after_pass(message_queue->waiting_bytes());
    // A pass that left events waiting runs again at once, started anew: a
    // repeating zero timer keeps its old place among the timers due and can
    // run twice ahead of one that fell due during the pass.
    if (!next) {
        poll_timer->stop();
    } else if (*next == std::chrono::milliseconds::zero() || !poll_timer->isActive() ||
               poll_timer->intervalAsDuration() != *next) {
        poll_timer->start(*next);
    }
}

void TressilMIPClient::show_disconnected() {
    set_readable_text_colour(conn_status, QColor("red"));
    conn_status->setText("Disconnected");
    announcer->note_event(AnnouncementTopic::connection, "Disconnected");
}
