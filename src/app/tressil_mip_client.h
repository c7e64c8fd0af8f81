#pragma once

// TressilMIPClient is the one glue object of the program: it owns the window's
// widgets and all state, and its member functions are the handlers.
//
// The road of a byte from the server: a background reader (src/net) receives
// a chunk on the socket, its StreamFramer cuts it into "line" and "prompt"
// events, and the reader posts them as one batch to message_queue. A post to
// the empty queue wakes the UI thread, whose poll (process_queue, driving the
// plain QueuePoll) takes the waiting events in order at once after a pause,
// at the poll's 50 ms pace while text keeps streaming: lines and prompts go to
// process_line and process_prompt (src/game), which pull MIP packets out and
// apply them to player_state and the status panel, detect the login, show
// the text in the console with its ANSI colours (add_output_ansi, src/app)
// and run the text recognisers over it. A pass stops after 30 ms and goes on
// at the next turn of the event loop, so a flood never freezes the window.
// A connection's end travels the same queue: its reader posts the final
// error and then its end, which the poll hands over after everything before
// it; only the current connection's end marks the client not connected.
// Back-pressure: while 4 MiB of events wait for the UI thread the reader
// receives nothing, and TCP flow control slows the server down.
//
// A typed command goes the other way: Return calls send_command (src/input),
// which marks its place in the stream for the reader, writes the text and CR
// LF to the socket on the UI thread, whole or not at all within 0.1 s, and
// echoes it in cyan once the server's text from before it is shown (a
// question the reader held goes out first). The connection's life is
// the plain ServerLink's: the connect (name lookup included) runs on a
// thread of its own and reports back to the UI thread; it gives up after
// 10 s.
//
// Member functions live in the folder of the subsystem that owns them, in
// files named tressil_mip_client_<topic>.cpp, the glue; the plain logic they
// apply (framing, decoding, recognising, display texts) sits beside them in
// libraries that know nothing of widgets.

#include <QApplication>
#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/bell_limiter.h"
#include "app/console/colour_tag.h"
#include "game/findings.h"
#include "game/panel_texts.h"
#include "game/player_state.h"
#include "game/recogniser_table.h"
#include "game/war_report.h"
#include "input/recent_words.h"
#include "net/background_task.h"
#include "net/backlog_memory.h"
#include "net/connection.h"
#include "net/queue_poll.h"
#include "net/reader.h"
#include "net/reconnect_key.h"
#include "net/sent_commands.h"
#include "net/server_link.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSocketNotifier;
class QString;
class QTimer;
class QWidget;
class Announcer;
class GameSpeech;
class ReviewKeys;
class AwayNotifier;
class EntryCompletion;
class ConsoleView;
class PercentBar;
class StatusPanel;
class ValueLabel;

class TressilMIPClient : public QObject {
  public:
    explicit TressilMIPClient(QWidget* master);
    ~TressilMIPClient() override;

    TressilMIPClient(const TressilMIPClient&) = delete;
    TressilMIPClient& operator=(const TressilMIPClient&) = delete;

    // Client window (src/app)
    void create_ui();
    void add_output(std::string_view text, ColourTag tag = ColourTag::white);
    // Server text in its colours; a line's text is shown with its line end
    // added rather than copied with one.
    enum class LineEnd { none, added };
    void add_output_ansi(std::string_view text, LineEnd end = LineEnd::none);
    // Ends the console's last line unless it is empty, so that what follows
    // starts a line of its own.
    void end_console_line();
    void toggle_debug();
    // Writes a notice that answers the key just pressed (F5, Return) and
    // says its words to screen readers at once, wherever the focus is.
    void add_reply(std::string_view text, ColourTag tag);

    QWidget* master;

    // Server link (src/net)
    // The connection's whole life; the members below are views of its state
    // by the names the game's terms give it, never copies.
    ServerLink link;
    const std::shared_ptr<Connection>& socket;
    const std::shared_ptr<std::atomic<bool>>& connected;
    const std::thread::id& reader_thread;
    bool& logged_in;
    const std::shared_ptr<ReaderQueue>& message_queue;

    // The connect button's action: connects to the game's host and port.
    void reconnect();
    // F5: connects as the button does, but while connected only a second
    // press within two seconds does (ReconnectKey); the first asks for it.
    void press_reconnect_key();
    void connect_to_mud(const std::string& host, int port);
    // Hands queued server events to the line, prompt and error handlers.
    void process_queue();
    // What a flood's backlog leaves freed goes back to the system, on a
    // thread of its own: the window may not wait the tens of milliseconds
    // that takes on a long session's heap.
    BackgroundTask memory_release{&BacklogMemory::release_free_memory};
    BacklogMemory backlog_memory{[this] { memory_release.request(); }};

    // The clock that times a poll pass; tests put their own clock here.
    QueuePoll::Clock poll_clock = [] { return std::chrono::steady_clock::now(); };
    // The clock F5's second press is timed by; tests put their own here.
    QueuePoll::Clock key_clock = [] { return std::chrono::steady_clock::now(); };
    ReconnectKey reconnect_key;
    // Shows the modal error dialog. Tests put their own function here to see
    // the dialog without a person closing it.
    std::function<void(const QString& title, const QString& text)> show_error;

    // Command input (src/input)
    void send_command();
    // Its echo in the console, shown once the server's text from before it is.
    void show_sent_command(const SentCommand& command);
    void history_up();
    void history_down();

    // While the server echoes what is typed (it asks for a password), the
    // entry hides what is typed, and a sent text is neither echoed in the
    // console nor kept in the history. Ends with the connection.
    void set_server_echo(bool on);

    std::deque<std::string> command_history;
    int history_index = -1;
    bool server_echoes = false;
    // The words of the game's newest lines, which Tab completes in the
    // command line; kept across reconnects, as the console keeps its text.
    RecentWords recent_words;

    bool debug_mode = false;

    // Game status (src/game)
    void update_hp_sp_display();
    void update_hp_sp(std::int64_t hp, std::int64_t max_hp, std::int64_t sp, std::int64_t max_sp);
    void update_war_display();
    void update_war_timer();
    void update_hunting();
    void update_settings_display();
    void process_mip_data(std::string_view body);
    void send_mip_identification();
    void process_line(std::string_view line);
    void process_prompt(std::string_view prompt);

    PlayerState player_state;
    RecogniserTable patterns;
    // What the panel learns during each war, for its report at the end.
    WarTally war_tally;
    // Wall-clock seconds for the war clock; tests put their own clock here.
    std::function<double()> wall_clock = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Sounds the desktop's bell; tests put their own here.
    std::function<void()> sound_bell = &QApplication::beep;
    // The war clock's one pending tick. Arming it again replaces the tick
    // waiting, so a restarted war's clock follows the new start.
    QTimer* war_tick = nullptr;

    // Widgets, built by create_ui and owned by master.
    QLabel* title_label = nullptr;
    QCheckBox* debug_check = nullptr;
    QPushButton* reconnect_btn = nullptr;
    QLabel* conn_status = nullptr;
    ConsoleView* output = nullptr;
    // The panel owns its labels; the members below are views onto them by
    // the names the game's terms give them.
    StatusPanel* status_panel = nullptr;
    std::map<std::string, ValueLabel*> labels;
    ValueLabel* area_label = nullptr;
    ValueLabel* room_label = nullptr;
    ValueLabel* war_label = nullptr;
    ValueLabel* war_timer = nullptr;
    ValueLabel* hunt_label = nullptr;
    ValueLabel* hunted_label = nullptr;
    std::map<std::string, ValueLabel*> items_labels;
    ValueLabel* autoheal_label = nullptr;
    ValueLabel* brief_label = nullptr;
    ValueLabel* combat_brief_label = nullptr;
    PercentBar* hp_bar = nullptr;
    ValueLabel* hp_text = nullptr;
    PercentBar* sp_bar = nullptr;
    ValueLabel* sp_text = nullptr;
    QLineEdit* cmd_entry = nullptr;
    EntryCompletion* entry_completion = nullptr;
    // Tells screen readers what a player must hear of the panel and the
    // connection.
    Announcer* announcer = nullptr;
    // Tells a player away from the window what the announcer says.
    AwayNotifier* away_notifier = nullptr;
    // Says the game's lines to screen readers wherever the focus is, and
    // whatever else any part of the client must have heard (say()).
    GameSpeech* game_speech = nullptr;
    // Alt+1..Alt+0, Alt+H, Alt+W, Alt+T: the newest lines and the readings,
    // said on demand.
    ReviewKeys* review_keys = nullptr;

  private:
    void show_panel_edit(const PanelEdit& edit);
    void announce_war();
    void announce_hunted_by();
    void apply_finding(const Finding& finding);

    class PollHandlers;
    LinkHost link_host();
    void start_session(const std::string& host, int port);
    void watch_queue();
    void show_disconnected();
    // The button reads "Reconnect" from the first connect on, and F5 keeps
    // its key.
    void show_reconnect_button();

    BellLimiter bell_limiter;
    QTimer* poll_timer = nullptr;
    // Readable once a reader posts to the empty queue.
    QSocketNotifier* queue_wake = nullptr;

    QWidget* build_top_bar();
    QWidget* build_main_area();
    QWidget* build_status_panel();
    QWidget* build_bottom_bar();
    void build_announcer();
    void build_speech();
};
