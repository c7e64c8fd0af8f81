// TressilMIPClient glue: create_ui, the widget tree of the window.

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <initializer_list>
#include <limits>

#include "app/announcer.h"
#include "app/away_notifier.h"
#include "app/console/console_find_bar.h"
#include "app/console/console_view.h"
#include "app/cursor_blink_rest.h"
#include "app/fonts.h"
#include "app/percent_bar.h"
#include "app/scrolling_column.h"
#include "app/shortcut_action.h"
#include "app/status_panel.h"
#include "app/theme.h"
#include "app/tressil_mip_client.h"
#include "app/typing_redirect.h"
#include "app/value_label.h"
#include "app/widget_names.h"
#include "input/entry_completion.h"

namespace {

constexpr int bar_length = 200;
// Connects without the mouse. F5 is the desktop's "load again", which a
// reconnect is; a mnemonic would need an ampersand in the button's fixed
// text, and Ctrl+Shift+C is a terminal's copy, which a player pressing it out
// of habit must not pay for with the connection. The key is the button's,
// so screen readers tell it, but it acts on its own (press_reconnect_key).
constexpr Qt::Key connect_key = Qt::Key_F5;
// A bar's "{value}/{maximum}" keeps one width, so new numbers never move the
// bars; wider numbers than these are elided.
constexpr std::string_view widest_usual_reading = "00000/00000";
constexpr std::string_view first_reading = "0/1";

// As the desktop names the key ("F5").
QString key_name(Qt::Key key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

// The window's own fixed texts, never read as markup either.
QLabel* fixed_label(const char* text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A transparent holder that leaves `margins` of its parent's background
// around `inner`: the window's dark background shows only in such margins.
QWidget* with_margins(QWidget* inner, const QMargins& margins) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->addWidget(inner);
    return holder;
}

QHBoxLayout* bare_row(QWidget* parent) {
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Widgets of a row, each with its own left and right margin.
void add_spaced(QHBoxLayout* row, QWidget* widget, int left, int right) {
    row->addSpacing(left);
    row->addWidget(widget);
    row->addSpacing(right);
}

// "HP:", a bar and its "{value}/{maximum}" text.
QWidget* bar_group(const char* caption, PercentBar*& bar, ValueLabel*& text, const char* bar_name,
                   const char* text_name, const char* what) {
    auto* group = new QWidget;
    auto* row = bare_row(group);
    add_spaced(row, fixed_label(caption), 5, 5);
    bar = name_widget(new PercentBar, bar_name, what);
    bar->setFixedWidth(bar_length);
    bar->set_reading(0.0, first_reading);
    add_spaced(row, bar, 5, 5);
    text = describe_widget(new ValueLabel(first_reading), text_name, what);
    text->reserve_width_of(widest_usual_reading);
    row->addWidget(text);
    return group;
}

}  // namespace

void TressilMIPClient::create_ui() {
    auto* root = new QVBoxLayout(master);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(with_margins(build_top_bar(), QMargins(5, 5, 5, 5)));
    root->addWidget(with_margins(build_main_area(), QMargins(5, 0, 5, 0)), 1);
    root->addWidget(with_margins(build_bottom_bar(), QMargins(5, 5, 5, 5)));

    auto* typing = new TypingRedirect(cmd_entry, this);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{master, output, debug_check, reconnect_btn}) {
        typing->watch(widget);
    }
    new CursorBlinkRest(this);
    build_speech();
    build_announcer();
}

void TressilMIPClient::build_announcer() {
    announcer = new Announcer(*game_speech);
    announcer->start(AnnouncementTopic::war, war_announcement(player_state.war_status).state);
    announcer->start(AnnouncementTopic::hunted_by, hunted_label->text().toStdString());
    // A first reading below a quarter is news; one above it is not.
    announcer->start(AnnouncementTopic::hp, std::string(bar_not_low));
    announcer->start(AnnouncementTopic::sp, std::string(bar_not_low));
    away_notifier = new AwayNotifier(master->window());
    // The announcer lives with the window, which outlives the client: it
    // reaches the notifier alone, and only while that lives.
    announcer->on_said = [notifier = QPointer<AwayNotifier>(away_notifier)](const Said& said) {
        if (notifier) {
            notifier->heard(said);
        }
    };
    entry_completion->on_restored = [this](const std::string& word) {
        announcer->note_event(AnnouncementTopic::completion, word);
    };
}

QWidget* TressilMIPClient::build_top_bar() {
    auto* bar = name_widget(new QWidget, "top_bar", "Title and connection");
    use_theme_colours(bar);
    auto* row = bare_row(bar);

    title_label =
        describe_widget(fixed_label("Tressil MUD Client"), "title_label", "Program title");
    QFont font = title_font(12);
    font.setBold(true);
    title_label->setFont(font);
    add_spaced(row, title_label, 10, 10);

    debug_check = name_widget(new QCheckBox("Debug"), "debug_check", "Show MIP debug output");
    QObject::connect(debug_check, &QCheckBox::toggled, this, [this] { toggle_debug(); });
    add_spaced(row, debug_check, 5, 5);

    row->addStretch(1);
    conn_status = describe_widget(fixed_label("Disconnected"), "conn_status", "Connection status");
    add_spaced(row, conn_status, 5, 5);
    // Once on the bar, whose background it must read on.
    set_readable_text_colour(conn_status, QColor("red"));

    reconnect_btn = new QPushButton("Connect to Tressil");
    reconnect_btn->setObjectName("reconnect_btn");
    reconnect_btn->setShortcut(connect_key);
    // Screen readers take the tooltip as the description.
    reconnect_btn->setToolTip("Connect to the game's server (" + key_name(connect_key) + ")");
    QObject::connect(reconnect_btn, &QPushButton::clicked, this, [this] { reconnect(); });
    new ShortcutAction(reconnect_btn, [this] { press_reconnect_key(); });
    add_spaced(row, reconnect_btn, 5, 5);
    return bar;
}

// A button's new text brings its own mnemonic shortcut, none for this text,
// in place of F5: the key is set again.
void TressilMIPClient::show_reconnect_button() {
    reconnect_btn->setText("Reconnect");
    reconnect_btn->setShortcut(connect_key);
}

QWidget* TressilMIPClient::build_main_area() {
    // The gap between the console and the panel is the theme's, not the
    // window's dark margin.
    auto* area = name_widget(new QWidget, "main_area", "Game output and status");
    use_theme_colours(area);
    auto* row = bare_row(area);
    output = name_widget(new ConsoleView, "output", "Game output");
    row->addWidget(console_with_find_bar(output, this, [this] { cmd_entry->setFocus(); }), 1);
    row->addSpacing(5);
    row->addWidget(name_widget(new ScrollingColumn(build_status_panel()), "status_scroll",
                               "Character status, scrolling"));
    return area;
}

QWidget* TressilMIPClient::build_status_panel() {
    status_panel = name_widget(new StatusPanel, "status_panel", "Character status");
    const auto label = [this](PanelLabel which) { return status_panel->label(which); };
    labels = {{"class", label(PanelLabel::class_)}, {"team", label(PanelLabel::team)},
              {"level", label(PanelLabel::level)},  {"credits", label(PanelLabel::credits)},
              {"kills", label(PanelLabel::kills)},  {"deaths", label(PanelLabel::deaths)}};
    area_label = label(PanelLabel::area);
    room_label = label(PanelLabel::room);
    war_label = label(PanelLabel::war_status);
    war_timer = label(PanelLabel::war_duration);
    hunt_label = label(PanelLabel::hunting);
    hunted_label = label(PanelLabel::hunted_by);
    items_labels = {{"heals", label(PanelLabel::heals)},
                    {"wands", label(PanelLabel::wands)},
                    {"teleports", label(PanelLabel::teleports)},
                    {"poison_globs", label(PanelLabel::poison_globs)}};
    autoheal_label = label(PanelLabel::autoheal);
    brief_label = label(PanelLabel::brief);
    combat_brief_label = label(PanelLabel::combat_brief);
    return status_panel;
}

QWidget* TressilMIPClient::build_bottom_bar() {
    auto* bar = name_widget(new QWidget, "bottom_bar", "Health and command line");
    use_theme_colours(bar);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto* bars_row = new QWidget;
    auto* bars = bare_row(bars_row);
    bars->setContentsMargins(0, 5, 0, 5);
    bars->addWidget(bar_group("HP:", hp_bar, hp_text, "hp_bar", "hp_text", "Hit points"), 1,
                    Qt::AlignHCenter);
    bars->addWidget(bar_group("SP:", sp_bar, sp_text, "sp_bar", "sp_text", "Spell points"), 1,
                    Qt::AlignHCenter);
    // Trough, bar, and the dark and light shades of the bar's edge.
    sp_bar->setStyleSheet(
        "QProgressBar { background-color: #2a2a2a; border: 1px solid;"
        " border-color: #00ffff #00aaaa #00aaaa #00ffff; }"
        " QProgressBar::chunk { background-color: #00ffff; }");
    rows->addWidget(bars_row);

    auto* command_row = new QWidget;
    auto* command = bare_row(command_row);
    command->addWidget(fixed_label("> "));
    cmd_entry = name_widget(new QLineEdit, "cmd_entry", "Command");
    // A first start has nothing in the console and no focus: this says what
    // to do, and screen readers read it as the entry's description.
    cmd_entry->setPlaceholderText("Press " + key_name(connect_key) +
                                  " or Connect to Tressil to play");
    // Qt's default of 32,767 characters would cut a long pasted command.
    cmd_entry->setMaxLength(std::numeric_limits<int>::max());
    QObject::connect(cmd_entry, &QLineEdit::returnPressed, this, [this] { send_command(); });
    const auto bind_key = [this](Qt::Key key, void (TressilMIPClient::*action)()) {
        auto* shortcut = new QShortcut(QKeySequence(key), cmd_entry);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this,
                         [this, action] { (this->*action)(); });
    };
    bind_key(Qt::Key_Up, &TressilMIPClient::history_up);
    bind_key(Qt::Key_Down, &TressilMIPClient::history_down);
    entry_completion = new EntryCompletion(cmd_entry, recent_words, this);
    // The focus is almost always here, so the page keys scroll the console
    // from here too, as they do in the console itself.
    const auto bind_page_key = [this](QKeyCombination key, std::int64_t pages) {
        auto* shortcut = new QShortcut(QKeySequence(key), cmd_entry);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, output,
                         [console = output, pages] { console->scroll_by_pages(pages); });
    };
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        bind_page_key(modifiers | Qt::Key_PageUp, -1);
        bind_page_key(modifiers | Qt::Key_PageDown, 1);
    }
    command->addWidget(cmd_entry, 1);
    rows->addWidget(command_row);
    return bar;
}
