// TressilMIPClient glue: create_ui, the widget tree of the window.

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <utility>
#include <vector>

#include "app/console_find_bar.h"
#include "app/console_view.h"
#include "app/fonts.h"
#include "app/percent_bar.h"
#include "app/theme.h"
#include "app/tressil_mip_client.h"

namespace {

constexpr int status_panel_width = 300;
constexpr int bar_length = 200;

template <typename W>
W* named(W* widget, const char* object_name, const char* accessible_name) {
    widget->setObjectName(object_name);
    widget->setAccessibleName(accessible_name);
    return widget;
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

// A titled group of left-aligned labels, 10 px from the sides and 2 px apart
// from their neighbours above and below.
QGroupBox* label_group(const char* title, const char* object_name,
                       const std::vector<QLabel*>& rows) {
    auto* group = named(new QGroupBox(title), object_name, title);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->setSpacing(4);
    for (QLabel* label : rows) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(label);
    }
    return group;
}

QLabel* panel_label(const char* text, const char* object_name, const char* accessible_name) {
    return named(new QLabel(text), object_name, accessible_name);
}

// "HP:", a bar and its "{value}/{maximum}" text.
QWidget* bar_group(const char* caption, PercentBar*& bar, QLabel*& text, const char* bar_name,
                   const char* text_name, const char* what) {
    auto* group = new QWidget;
    auto* row = bare_row(group);
    add_spaced(row, new QLabel(caption), 5, 5);
    bar = named(new PercentBar, bar_name, what);
    bar->setFixedWidth(bar_length);
    add_spaced(row, bar, 5, 5);
    text = named(new QLabel("0/1"), text_name, what);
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
}

QWidget* TressilMIPClient::build_top_bar() {
    auto* bar = named(new QWidget, "top_bar", "Title and connection");
    use_theme_colours(bar);
    auto* row = bare_row(bar);

    title_label = named(new QLabel("Tressil MUD Client"), "title_label", "Program title");
    QFont font = title_font(12);
    font.setBold(true);
    title_label->setFont(font);
    add_spaced(row, title_label, 10, 10);

    debug_check = named(new QCheckBox("Debug"), "debug_check", "Show MIP debug output");
    QObject::connect(debug_check, &QCheckBox::toggled, this, [this] { toggle_debug(); });
    add_spaced(row, debug_check, 5, 5);

    row->addStretch(1);
    conn_status = named(new QLabel("Disconnected"), "conn_status", "Connection status");
    set_text_colour(conn_status, QColor("red"));
    add_spaced(row, conn_status, 5, 5);

    reconnect_btn =
        named(new QPushButton("Connect to Tressil"), "reconnect_btn", "Connect to the game");
    QObject::connect(reconnect_btn, &QPushButton::clicked, this, [this] { reconnect(); });
    add_spaced(row, reconnect_btn, 5, 5);
    return bar;
}

QWidget* TressilMIPClient::build_main_area() {
    auto* area = new QWidget;
    auto* row = bare_row(area);
    output = named(new ConsoleView, "output", "Game output");
    row->addWidget(console_with_find_bar(output, [this] { cmd_entry->setFocus(); }), 1);
    row->addSpacing(5);
    row->addWidget(build_status_panel());
    return area;
}

QWidget* TressilMIPClient::build_status_panel() {
    auto* panel = named(new QWidget, "status_panel", "Character status");
    use_theme_colours(panel);
    panel->setFixedWidth(status_panel_width);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 5, 0, 5);
    column->setSpacing(10);

    std::vector<QLabel*> character;
    for (const auto& [key, item] : {std::pair{"class", "Class"},
                                    {"team", "Team"},
                                    {"level", "Level"},
                                    {"credits", "Credits"},
                                    {"kills", "Kills"},
                                    {"deaths", "Deaths"}}) {
        const std::string name = std::string("labels.") + key;
        QLabel* label = named(new QLabel(QString(item) + ": --"), name.c_str(), item);
        labels[key] = label;
        character.push_back(label);
    }
    column->addWidget(label_group("Character", "character_group", character));

    area_label = panel_label("Area: Unknown", "area_label", "Area");
    room_label = panel_label("Room: Unknown", "room_label", "Room");
    column->addWidget(label_group("Location", "location_group", {area_label, room_label}));

    war_label = panel_label("Status: Peace", "war_label", "War status");
    war_timer = panel_label("", "war_timer", "War duration");
    column->addWidget(label_group("War Status", "war_group", {war_label, war_timer}));

    hunt_label = panel_label("Hunting: Nobody", "hunt_label", "Hunting");
    hunted_label = panel_label("Hunted by: Nobody", "hunted_label", "Hunted by");
    column->addWidget(label_group("Hunting", "hunting_group", {hunt_label, hunted_label}));

    std::vector<QLabel*> items;
    for (const auto& [key, item] : {std::pair{"heals", "Heals"},
                                    {"wands", "Wands"},
                                    {"teleports", "Teleports"},
                                    {"poison_globs", "Poison Globs"}}) {
        const std::string name = std::string("items_labels.") + key;
        QLabel* label = named(new QLabel(QString(item) + ": 0"), name.c_str(), item);
        items_labels[key] = label;
        items.push_back(label);
    }
    column->addWidget(label_group("Combat Items", "items_group", items));

    autoheal_label = panel_label("Autoheal: OFF", "autoheal_label", "Autoheal");
    brief_label = panel_label("Brief: OFF", "brief_label", "Brief");
    combat_brief_label = panel_label("Combat Brief: OFF", "combat_brief_label", "Combat brief");
    column->addWidget(label_group("Settings", "settings_group",
                                  {autoheal_label, brief_label, combat_brief_label}));
    column->addStretch(1);
    return panel;
}

QWidget* TressilMIPClient::build_bottom_bar() {
    auto* bar = named(new QWidget, "bottom_bar", "Health and command line");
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
    command->addWidget(new QLabel("> "));
    cmd_entry = named(new QLineEdit, "cmd_entry", "Command");
    QObject::connect(cmd_entry, &QLineEdit::returnPressed, this, [this] { send_command(); });
    const auto bind_key = [this](Qt::Key key, void (TressilMIPClient::*action)()) {
        auto* shortcut = new QShortcut(QKeySequence(key), cmd_entry);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this,
                         [this, action] { (this->*action)(); });
    };
    bind_key(Qt::Key_Up, &TressilMIPClient::history_up);
    bind_key(Qt::Key_Down, &TressilMIPClient::history_down);
    command->addWidget(cmd_entry, 1);
    rows->addWidget(command_row);
    return bar;
}
