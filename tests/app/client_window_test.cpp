#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/console_view.h"
#include "app/percent_bar.h"
#include "support/client_fixture.h"
#include "support/qt_printers.h"

namespace {

using FreshWindow = ClientFixture;

TEST_F(FreshWindow, TitleSizeAndBackground) {
    EXPECT_TRUE(window->windowTitle().startsWith("Tressil MUD - localhost:2222 - "));
    EXPECT_EQ(window->size(), QSize(1200, 800));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor("#0a0a0a"));
}

struct LabelCase {
    const char* object_name;
    const char* text;
};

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
                             std::string name = info.param.object_name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(FreshWindow, GroupsInOrderWithTheirTitles) {
    const char* titles[] = {"Character", "Location",     "War Status",
                            "Hunting",   "Combat Items", "Settings"};
    const auto groups = find("status_panel")->findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 6);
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
    EXPECT_TRUE(focus == nullptr || focus == window.get())
        << "focus on " << focus->objectName().toStdString();
    EXPECT_TRUE(find<ConsoleView>("output")->scrollback().empty());
}

TEST_F(FreshWindow, LaterMembersStartAtTheirInitialValues) {
    EXPECT_EQ(client->socket, nullptr);
    EXPECT_FALSE(*client->connected);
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
    EXPECT_EQ(find("conn_status")->palette().color(QPalette::WindowText), QColor("red"));
    for (const char* name : {"labels.class", "war_label", "hp_text", "cmd_entry", "reconnect_btn",
                             "debug_check", "title_label", "hp_bar"}) {
        const QPalette own = find(name)->palette();
        EXPECT_EQ(own.color(QPalette::WindowText), theme.color(QPalette::WindowText)) << name;
        EXPECT_EQ(own.color(QPalette::Window), theme.color(QPalette::Window)) << name;
        EXPECT_EQ(own.color(QPalette::Base), theme.color(QPalette::Base)) << name;
    }
    for (const char* frame : {"top_bar", "status_panel", "bottom_bar"}) {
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
    EXPECT_TRUE(QFontInfo(console).fixedPitch());
}

TEST_F(FreshWindow, SpBarPaintsItsOwnColours) {
    auto* bar = find<PercentBar>("sp_bar");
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
    EXPECT_EQ(panel->mapTo(window.get(), QPoint(panel->width(), 0)).x(), window->width() - 5);
    QWidget* output = find("output");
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
    window->resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_EQ(find("status_panel")->width(), 300);
    EXPECT_EQ(find("output")->width(), console_width + 400);
    EXPECT_EQ(find("top_bar")->width(), top_width + 400);
    EXPECT_EQ(find("cmd_entry")->width(), entry_width + 400);
}

TEST_F(FreshWindow, LongPanelTextDoesNotWidenThePanel) {
    find<QLabel>("room_label")->setText(QString("Room: ") + QString(500, 'x'));
    QApplication::processEvents();
    EXPECT_EQ(find("status_panel")->width(), 300);
}

TEST_F(FreshWindow, BarGroupsCentredInEqualHalves) {
    QWidget* hp_group = find("hp_bar")->parentWidget();
    QWidget* sp_group = find("sp_bar")->parentWidget();
    const int row_width = hp_group->parentWidget()->width();
    const int hp_centre = hp_group->geometry().center().x();
    const int sp_centre = sp_group->geometry().center().x();
    EXPECT_NEAR(hp_centre, row_width / 4.0, 2);
    EXPECT_NEAR(sp_centre, row_width * 3 / 4.0, 2);
}

TEST_F(FreshWindow, EveryNamedWidgetHasAnAccessibleName) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
        }
    }
}

}  // namespace
