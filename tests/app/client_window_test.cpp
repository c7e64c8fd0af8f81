/*
 * Checks the client's window as it first appears, then as it is resized, given new values, put
 * under other themes and connected to a peer. The tests look widgets up by object name, so the
 * names in the tables here must match those the window gives its widgets. Three parameterised or
 * table-driven groups cover initial texts, themes and panel labels; the rest are single tests on a
 * client that a fixture makes anew. Tests that need a connection get a Peer from connect_client
 * and compare the bytes it receives, or the state the window shows. Anything Qt puts off, such as
 * layout and painting, needs the event loop to run before it is checked.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

#include "app/console/console_view.h"
#include "app/contrast.h"
#include "app/percent_bar.h"
#include "app/value_label.h"
#include "build_config.h"
#include "game/panel_labels.h"
#include "support/client_fixture.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

using FreshWindow = ClientFixture;

// Only the start of the title is compared: what follows the last dash may vary.
TEST_F(FreshWindow, TitleSizeAndBackground) {
    EXPECT_TRUE(window->windowTitle().startsWith(QString("Tressil MUD - ") +
                                                 build_config::server_host + ":2222 - "))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->size(), QSize(1200, 800));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor("#0a0a0a"));
}

struct LabelCase {
    const char* object_name;
    const char* text;
};

// Each table row runs as a test of its own with a new client, so one wrong label does not hide the
// others.
class FreshLabels : public ClientFixture, public testing::WithParamInterface<LabelCase> {};

TEST_P(FreshLabels, ShowTheirInitialText) {
    EXPECT_EQ(text_of(GetParam().object_name), GetParam().text);
}

const LabelCase initial_labels[] = {
    {"title_label", "Tressil MUD Client"},
    {"conn_status", "Disconnected"},
    {"labels.class", "Class: --"},
    {"labels.team", "Team: --"},
    {"labels.level", "Level: --"},
    {"labels.credits", "Credits: --"},
    {"labels.kills", "Kills: --"},
    {"labels.deaths", "Deaths: --"},
    {"area_label", "Area: Unknown"},
    {"room_label", "Room: Unknown"},
    {"war_label", "Status: Peace"},
    {"war_timer", ""},
    {"hunt_label", "Hunting: Nobody"},
    {"hunted_label", "Hunted by: Nobody"},
    {"items_labels.heals", "Heals: 0"},
    {"items_labels.wands", "Wands: 0"},
    {"items_labels.teleports", "Teleports: 0"},
    {"items_labels.poison_globs", "Poison Globs: 0"},
    {"autoheal_label", "Autoheal: OFF"},
    {"brief_label", "Brief: OFF"},
    {"combat_brief_label", "Combat Brief: OFF"},
    {"hp_text", "0/1"},
    {"sp_text", "0/1"},
};

INSTANTIATE_TEST_SUITE_P(Panel, FreshLabels, testing::ValuesIn(initial_labels),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test's
                             // name, so "labels.class" becomes "labels_class". Two rows whose
                             // names differ only by a dot and an underscore would clash.
                             std::string name = info.param.object_name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(FreshWindow, GroupsInOrderWithTheirTitles) {
    const char* titles[] = {"Character", "Location",     "War Status",
                            "Hunting",   "Combat Items", "Settings"};
    // The groups come in the order they were added to their parent, so the loop checks that this
    // order, the titles and the positions on screen all agree.
    const auto groups = find("status_panel")->findChildren<QGroupBox*>();
    // Must stop the test on a mismatch, since the loop indexes six groups.
    ASSERT_EQ(groups.size(), 6);
    // One less than the topmost possible row, so a first group at y 0 passes. bottom() is the last
    // row inside a group: one at y 0 and 10 high ends at 9, and the next may start at 10.
    int previous_bottom = -1;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(groups[i]->title(), titles[i]);
        EXPECT_GT(groups[i]->y(), previous_bottom) << titles[i];
        previous_bottom = groups[i]->geometry().bottom();
    }
}

TEST_F(FreshWindow, ControlsStartDisconnectedAndUnticked) {
    EXPECT_EQ(find<QPushButton>("reconnect_btn")->text(), "Connect to Tressil");
    EXPECT_FALSE(find<QCheckBox>("debug_check")->isChecked());
    EXPECT_FALSE(client->debug_mode);
    EXPECT_TRUE(find<QLineEdit>("cmd_entry")->text().isEmpty());
    QWidget* focus = QApplication::focusWidget();
    // Without an active window there may be no focus widget at all; both cases mean that the entry
    // has not taken the focus. The message is built only on failure, when focus cannot be null.
    EXPECT_TRUE(focus == nullptr || focus == window.get())
        << "focus on " << focus->objectName().toStdString();
    EXPECT_TRUE(find<ConsoleView>("output")->scrollback().empty());
}

TEST_F(FreshWindow, LaterMembersStartAtTheirInitialValues) {
    EXPECT_EQ(client->socket, nullptr);
    EXPECT_FALSE(*client->connected);
    // A default-made id stands for no thread, so this shows that no reader has been started.
    EXPECT_EQ(client->reader_thread, std::thread::id());
    EXPECT_FALSE(client->logged_in);
    EXPECT_TRUE(client->command_history.empty());
    EXPECT_EQ(client->history_index, -1);
}

TEST_F(FreshWindow, BarsStartEmpty) {
    for (const char* name : {"hp_bar", "sp_bar"}) {
        auto* bar = find<PercentBar>(name);
        EXPECT_EQ(bar->value(), 0) << name;
        EXPECT_EQ(bar->percent(), 0.0) << name;
        EXPECT_EQ(bar->width(), 200) << name;
    }
}

TEST_F(FreshWindow, OnlyConsoleStatusTitleAndSpBarHaveTheirOwnColours) {
    const QPalette theme = QApplication::palette();
    // The label's colour is only required to differ from the theme's here; StatusColours checks
    // which colour it is and how well it reads.
    EXPECT_NE(find("conn_status")->palette().color(QPalette::WindowText),
              theme.color(QPalette::WindowText));
    // These widgets must follow the application's palette, so that a change of theme reaches them.
    for (const char* name : {"labels.class", "war_label", "hp_text", "cmd_entry", "reconnect_btn",
                             "debug_check", "title_label", "hp_bar"}) {
        const QPalette own = find(name)->palette();
        EXPECT_EQ(own.color(QPalette::WindowText), theme.color(QPalette::WindowText)) << name;
        EXPECT_EQ(own.color(QPalette::Window), theme.color(QPalette::Window)) << name;
        EXPECT_EQ(own.color(QPalette::Base), theme.color(QPalette::Base)) << name;
    }
    for (const char* frame : {"top_bar", "status_panel", "bottom_bar"}) {
        // A plain child widget lets what is behind it show through unless it fills its own
        // background. Without this the window's dark colour would lie behind text drawn in the
        // theme's colour.
        EXPECT_TRUE(find(frame)->autoFillBackground()) << frame;
    }
    auto* console = find<ConsoleView>("output");
    EXPECT_EQ(console->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(console->palette().color(QPalette::Text), QColor(Qt::white));
}

TEST_F(FreshWindow, FontsOfTitleAndConsole) {
    const QFont title = find("title_label")->font();
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(title.pointSize(), 12);
    const QFont console = find("output")->font();
    EXPECT_EQ(console.pointSize(), 10);
    // QFontInfo describes the font the system really chose, where QFont only repeats what was
    // asked for.
    EXPECT_TRUE(QFontInfo(console).fixedPitch());
}

TEST_F(FreshWindow, SpBarPaintsItsOwnColours) {
    auto* bar = find<PercentBar>("sp_bar");
    // At half full, the two samples below fall in the middle of the filled and the empty half: x
    // 50 and x 150 in an image 200 wide. Taking fractions of the image's own size keeps them there
    // on a scaled display.
    bar->set_percent(50);
    const QImage image = bar->grab().toImage();
    const int y = image.height() / 2;
    EXPECT_EQ(image.pixelColor(image.width() / 4, y), QColor("#00ffff"));
    EXPECT_EQ(image.pixelColor(image.width() * 3 / 4, y), QColor("#2a2a2a"));
}

TEST_F(FreshWindow, MarginsAroundTheThreeBands) {
    const auto top_left_in_window = [&](const char* name) {
        QWidget* widget = find(name);
        return widget->mapTo(window.get(), QPoint(0, 0));
    };
    EXPECT_EQ(top_left_in_window("top_bar"), QPoint(5, 5));
    EXPECT_EQ(top_left_in_window("output").x(), 5);
    QWidget* panel = find("status_panel");
    // The point at x = width() is one past the panel's last column, so in a window 1200 wide it
    // must map to 1195, which leaves columns 1195 to 1199 as the margin.
    EXPECT_EQ(panel->mapTo(window.get(), QPoint(panel->width(), 0)).x(), window->width() - 5);
    QWidget* output = find("output");
    // From the first column past the console to the panel's first column: the width of the gap
    // itself.
    EXPECT_EQ(panel->mapTo(window.get(), QPoint(0, 0)).x() -
                  output->mapTo(window.get(), QPoint(output->width(), 0)).x(),
              5);
    QWidget* bottom = find("bottom_bar");
    EXPECT_EQ(bottom->mapTo(window.get(), QPoint(0, bottom->height())).y(), window->height() - 5);
}

TEST_F(FreshWindow, EnlargingWidensConsoleNotPanel) {
    const int console_width = find("output")->width();
    const int top_width = find("top_bar")->width();
    const int entry_width = find("cmd_entry")->width();
    // 400 wider than the initial 1200. The panel keeps its 300, so the console has to take the
    // whole 400.
    window->resize(1600, 1000);
    // Lets the layouts act on the new size before the widths are read.
    QApplication::processEvents();
    EXPECT_EQ(find("status_panel")->width(), 300);
    EXPECT_EQ(find("output")->width(), console_width + 400);
    EXPECT_EQ(find("top_bar")->width(), top_width + 400);
    EXPECT_EQ(find("cmd_entry")->width(), entry_width + 400);
}

// The console's black and the panel's theme meet across a gap of the
// theme's colour; the window's dark colour shows only around the bands.
TEST_F(FreshWindow, GapBetweenConsoleAndPanelIsTheThemesColour) {
    // The points below are window coordinates used directly as image coordinates, which needs one
    // image pixel for each logical one.
    const QImage image = window->grab().toImage();
    QWidget* output = find("output");
    const QPoint console_right = output->mapTo(window.get(), QPoint(output->width(), 0));
    const int y = console_right.y() + output->height() / 2;
    // The gap is 5 wide and starts at console_right, so 2 further on is its middle column.
    EXPECT_EQ(image.pixelColor(console_right.x() + 2, y),
              QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(image.pixelColor(2, y), QColor("#0a0a0a")) << "the margin left of the main area";
    // The right margin's middle column: 1197 of 1195 to 1199 in a window 1200 wide.
    EXPECT_EQ(image.pixelColor(window->width() - 3, y), QColor("#0a0a0a"))
        << "the margin right of the main area";
}

TEST_F(FreshWindow, BarGroupsCentredInEqualHalves) {
    QWidget* hp_group = find("hp_bar")->parentWidget();
    QWidget* sp_group = find("sp_bar")->parentWidget();
    const int row_width = hp_group->parentWidget()->width();
    const int hp_centre = hp_group->geometry().center().x();
    const int sp_centre = sp_group->geometry().center().x();
    // The centre of the left half lies at a quarter of the row and that of the right half at three
    // quarters: 250 and 750 in a row of 1000. The tolerance of 2 takes up whole-pixel rounding.
    // Both groups' positions count from their parent, so they must sit in the same row.
    EXPECT_NEAR(hp_centre, row_width / 4.0, 2);
    EXPECT_NEAR(sp_centre, row_width * 3 / 4.0, 2);
}

// A label that shows markup lets a server dress up the panel; none does.
TEST_F(FreshWindow, NoLabelReadsMarkup) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A QLabel left at its default, AutoText, guesses from the text whether it is markup, so
        // plain text has to be set on each label.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // The labels a server reaches draw only plain text.
    for (const PanelRow& row : panel_rows) {
        // The lookup matches type as well as name: a plain QLabel under the same name gives null.
        // The name is read up to its terminating null, so a row's object_name must have one.
        EXPECT_NE(window->findChild<ValueLabel*>(QString(row.object_name.data())), nullptr)
            << row.object_name;
    }
    for (const char* name : {"hp_text", "sp_text"}) {
        EXPECT_NE(window->findChild<ValueLabel*>(name), nullptr) << name;
    }
}

// The client's members are views onto the panel's labels: each is the label
// that the panel shows under that name.
TEST_F(FreshWindow, PanelMembersAreThePanelsLabels) {
    const std::pair<const char*, ValueLabel*> views[] = {
        {"labels.class", client->labels.at("class")},
        {"labels.team", client->labels.at("team")},
        {"labels.level", client->labels.at("level")},
        {"labels.credits", client->labels.at("credits")},
        {"labels.kills", client->labels.at("kills")},
        {"labels.deaths", client->labels.at("deaths")},
        {"area_label", client->area_label},
        {"room_label", client->room_label},
        {"war_label", client->war_label},
        {"war_timer", client->war_timer},
        {"hunt_label", client->hunt_label},
        {"hunted_label", client->hunted_label},
        {"items_labels.heals", client->items_labels.at("heals")},
        {"items_labels.wands", client->items_labels.at("wands")},
        {"items_labels.teleports", client->items_labels.at("teleports")},
        {"items_labels.poison_globs", client->items_labels.at("poison_globs")},
        {"autoheal_label", client->autoheal_label},
        {"brief_label", client->brief_label},
        {"combat_brief_label", client->combat_brief_label},
    };
    for (const auto& [name, member] : views) {
        // Compares addresses, not texts: a second label with the same text would fail, since
        // updates made through the member would never show on the panel.
        EXPECT_EQ(member, find(name)) << name;
        EXPECT_TRUE(find("status_panel")->isAncestorOf(member)) << name;
    }
    // The table above has six rows from labels and four from items_labels, so a key added to
    // either map without a row fails here.
    EXPECT_EQ(client->labels.size(), 6u);
    EXPECT_EQ(client->items_labels.size(), 4u);
}

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
  public:
    // Counting starts at once. The counter is not made a child of the watched widget, so it stays
    // a local of the test that made it.
    EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_ ? 1 : 0;
        // Passes the event on, so that the widget still paints or lays itself out as it would
        // unwatched.
        return false;
    }

  private:
    QEvent::Type type_;
};

// A new value costs a repaint with the rest of the window at the event
// loop's next turn: no paint at once, and nothing laid out again.
TEST_F(FreshWindow, NewValuesRepaintLaterAndLayOutNothing) {
    auto* bar = find<PercentBar>("hp_bar");
    auto* text = find<ValueLabel>("hp_text");
    auto* room = find<ValueLabel>("room_label");
    EventCounter relayouts(window.get(), QEvent::LayoutRequest);
    // A window that has just appeared lays itself out over a few turns.
    for (int before = -1; relayouts.count != before;) {
        before = relayouts.count;
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Forgets the requests of the window's first layout, so that only those caused by the new
    // values count.
    relayouts.count = 0;
    EventCounter bar_paints(bar, QEvent::Paint);
    EventCounter text_paints(text, QEvent::Paint);

    client->update_hp_sp(37, 50, 12, 40);
    // Far wider than the panel: a label whose size hint followed its text would ask for a new
    // layout here.
    room->set_text("Room: " + std::string(5000, 'x'));
    // 37 of 50 is 74 percent, and the bar's value counts hundredths of a percent, hence 7400.
    EXPECT_EQ(bar->value(), 7400);
    EXPECT_EQ(text->text(), "37/50");
    // No events have been processed since the update, so a paint counted by now must have been
    // made directly instead of being queued.
    EXPECT_EQ(bar_paints.count, 0) << "a bar that paints at once paints all that waits with it";
    EXPECT_EQ(text_paints.count, 0);

    ASSERT_TRUE(wait_until([&] { return bar_paints.count > 0 && text_paints.count > 0; }));
    // One more turn delivers a layout request that was posted while the widgets painted.
    QApplication::processEvents();
    EXPECT_EQ(relayouts.count, 0);
}

// The status label's "red" and "green" read on the top bar in a light theme
// and a dark one alike (text needs a contrast of 4.5:1), and stay red and
// green.
struct ThemeCase {
    const char* name;
    QColor window;
    QColor text;
};

// GoogleTest finds this through the type's namespace and names the case in failures; without it
// the raw bytes of the struct would be printed.
void PrintTo(const ThemeCase& theme, std::ostream* os) {
    *os << theme.name;
}

// The theme is set before the client is made, and the one before comes back
// after it is gone.
class ThemeFirst {
  public:
    explicit ThemeFirst(const ThemeCase& theme) {
        // This constructor takes the button and window colours and derives the others from them.
        // WindowText is then set outright, so that the case decides the text colour.
        QPalette palette(theme.window, theme.window);
        palette.setColor(QPalette::WindowText, theme.text);
        QApplication::setPalette(palette);
    }
    ~ThemeFirst() { QApplication::setPalette(before_); }
    // A copy would put the palette back a second time, perhaps over a theme set since.
    ThemeFirst(const ThemeFirst&) = delete;
    ThemeFirst& operator=(const ThemeFirst&) = delete;

  private:
    // Initialised before the constructor's body runs, so it holds the palette from before
    // setPalette. Moving that call ahead of this member's initialisation would save the test's own
    // theme instead.
    QPalette before_ = QApplication::palette();
};

// Bases are built in the order listed and destroyed in reverse, so ThemeFirst has to stay ahead of
// LinkedClient for the theme to outlive the client.
class StatusColours : public ThemeFirst,
                      public LinkedClient,
                      public testing::WithParamInterface<ThemeCase> {
  protected:
    // GetParam is static and its value is set before the fixture is made, so it can be read here
    // although the WithParamInterface base is not built yet.
    StatusColours() : ThemeFirst(GetParam()) {}

    // How the label reads on the bar behind it, and which of its channels
    // is the strongest.
    void expect_readable(const char* state, int strongest) const {
        const QColor text = find("conn_status")->palette().color(QPalette::WindowText);
        const QColor background = find("top_bar")->palette().color(QPalette::Window);
        // QColor gives its channels as int from 0 to 255, so the casts lose nothing; the braces
        // would refuse the narrowing without them.
        const auto srgb = [](const QColor& c) {
            return Srgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue())};
        };
        EXPECT_GE(contrast_ratio(srgb(text), srgb(background)), 4.5)
            << state << " in " << text.name().toStdString() << " on "
            << background.name().toStdString();
        const int channels[] = {text.red(), text.green(), text.blue()};
        // The distance from the start of the array is the channel's index: (220, 40, 40) gives 0,
        // for red.
        EXPECT_EQ(std::max_element(std::begin(channels), std::end(channels)) - channels, strongest)
            << state << " in " << text.name().toStdString();
    }
};

// The disconnected colour has to be checked first, while no connection has been made. The peer is
// kept in a variable so that it lives on while the connected colour is read.
TEST_P(StatusColours, ReadOnTheBarInEveryTheme) {
    expect_readable("Disconnected", 0);
    const Peer server = connect_client();
    ASSERT_TRUE(wait_until([&] { return text_of("conn_status") == "Connected"; }));
    expect_readable("Connected", 1);
}

// The middle grey is the hardest case: white on it reaches about 4.54:1 and black about 4.62:1, so
// a red or green that passes 4.5 has very little room. The extremes check that the colours adapt
// in both directions.
const ThemeCase themes[] = {
    {"light", QColor("#efefef"), QColor(Qt::black)},
    {"dark", QColor("#323232"), QColor(Qt::white)},
    {"black", QColor(Qt::black), QColor(Qt::white)},
    {"white", QColor(Qt::white), QColor(Qt::black)},
    {"middle_grey", QColor("#767676"), QColor(Qt::white)},
};

INSTANTIATE_TEST_SUITE_P(Themes, StatusColours, testing::ValuesIn(themes),
                         [](const auto& info) { return std::string(info.param.name); });

using CommandEntry = LinkedClient;

// A first start says what to do, in the empty entry (and to a screen reader,
// as its description) but never as its text; a connect leaves nothing of it.
TEST_F(CommandEntry, TheFirstStartsHintLastsUntilAConnect) {
    auto* entry = find<QLineEdit>("cmd_entry");
    const QString hint = "Press F5 or Connect to Tressil to play";
    EXPECT_EQ(entry->placeholderText(), hint);
    EXPECT_EQ(entry->text(), "");
    // Qt owns this interface, so it is not deleted here. It is asked again after the connect,
    // which shows that the description follows the entry's current state.
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(entry);
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->text(QAccessible::Description), hint);

    Peer server = connect_client();
    // The console's line marks the connect as done; the hint is checked only after it.
    ASSERT_TRUE(wait_until([&] { return console_has("Connected to"); }));
    EXPECT_EQ(entry->placeholderText(), "");
    EXPECT_EQ(readable->text(QAccessible::Description), "");
    type_and_send("look");
    // Four letters and the line end make 6 bytes. An exact match also shows that no part of the
    // hint was sent with the command.
    EXPECT_EQ(server_receives(server, 6), "look\r\n");
}

// Qt's entry holds 32,767 characters unless told otherwise.
TEST_F(CommandEntry, ALongPastedCommandIsSentAndRecordedWhole) {
    Peer server = connect_client();
    // Above the default limit, so an entry left at that limit would cut the command short.
    const std::string command(40'000, 'x');
    type_and_send(QString::fromStdString(command));
    // The 2 is for the carriage return and line feed, 40,002 bytes in all.
    EXPECT_EQ(server_receives(server, command.size() + 2), command + "\r\n");
    // Must stop the test when it fails: back() on an empty history is undefined.
    ASSERT_FALSE(client->command_history.empty());
    EXPECT_EQ(client->command_history.back(), command);
}

}  // namespace
