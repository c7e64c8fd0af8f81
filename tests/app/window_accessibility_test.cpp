// What screen readers get of the window outside the console: labels read as
// what they show and say what they are for, the bars their values, the
// button its text and key, and the announcements of what a player must hear.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "app/announcer.h"
#include "app/game_speech.h"
#include "app/percent_bar.h"
#include "app/review_keys.h"
#include "app/status_panel.h"
#include "app/value_label.h"
#include "game/panel_labels.h"
#include "support/linked_client.h"
#include "support/qt_printers.h"

namespace {

QAccessibleInterface* readable(QWidget* widget) {
    // Qt owns and caches the interface, so callers may hold the pointer while the widget changes
    // and must not delete it.
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(interface, nullptr) << widget->objectName().toStdString();
    return interface;
}

QString name_of(QWidget* widget) {
    return readable(widget)->text(QAccessible::Name);
}

QString description_of(QWidget* widget) {
    return readable(widget)->text(QAccessible::Description);
}

using WindowAccessibility = LinkedClient;

TEST_F(WindowAccessibility, EveryNamedWidgetSaysWhatItIsFor) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const std::string name = widget->objectName().toStdString();
        // Qt gives its own internal children names starting with qt_, such as a scroll area's
        // viewport, so these are not the window's to describe.
        if (name.empty() || name.starts_with("qt_")) {
            continue;
        }
        // Either a name or a description is enough; the check fails only when both are empty.
        EXPECT_FALSE(name_of(widget).isEmpty() && description_of(widget).isEmpty()) << name;
    }
}

// Each panel label reads as the text it shows, after a change as before, and
// its description says what it is for.
TEST_F(WindowAccessibility, PanelLabelsReadAsWhatTheyShow) {
    auto* panel = find<StatusPanel>("status_panel");
    for (const PanelRow& row : panel_rows) {
        SCOPED_TRACE(row.object_name);
        ValueLabel* label = panel->label(row.label);
        EXPECT_EQ(name_of(label), label->text());
        // The text includes the row's object name, so a change that landed on another row's label
        // would not match here.
        const std::string shown = "shown by " + std::string(row.object_name);
        panel->show_text(row.label, shown);
        QAccessibleInterface* interface = readable(label);
        EXPECT_EQ(interface->role(), QAccessible::StaticText);
        EXPECT_EQ(interface->text(QAccessible::Name).toStdString(), shown);
        EXPECT_EQ(interface->text(QAccessible::Value).toStdString(), shown);
        EXPECT_EQ(interface->text(QAccessible::Description).toStdString(), row.purpose);
        QAccessibleTextInterface* text = interface->textInterface();
        ASSERT_NE(text, nullptr);
        // The text interface takes a start and an end offset, so 0 to characterCount() reads the
        // whole text.
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), shown);
    }
}

TEST_F(WindowAccessibility, TheWindowsOwnLabelsReadAsWhatTheyShow) {
    const struct {
        const char* object_name;
        const char* text;
        const char* purpose;
    } labels[] = {
        {"title_label", "Tressil MUD Client", "Program title"},
        {"conn_status", "Disconnected", "Connection status"},
        {"hp_text", "0/1", "Hit points"},
        {"sp_text", "0/1", "Spell points"},
    };
    for (const auto& label : labels) {
        EXPECT_EQ(name_of(find(label.object_name)), label.text) << label.object_name;
        EXPECT_EQ(description_of(find(label.object_name)), label.purpose) << label.object_name;
    }
    Peer server = connect_client();
    // The first pass read "Disconnected" from this same label, so the name has to follow the text
    // rather than be set once.
    EXPECT_EQ(name_of(find("conn_status")), "Connected");
}

TEST_F(WindowAccessibility, TheButtonReadsAsItsTextAndTellsItsKey) {
    auto* button = find<QPushButton>("reconnect_btn");
    EXPECT_EQ(name_of(button), "Connect to Tressil");
    EXPECT_TRUE(description_of(button).contains("F5")) << description_of(button).toStdString();
    QAccessibleActionInterface* actions = readable(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{"F5"});
    // QAbstractButton::setText replaces the shortcut with the new text's mnemonic, or clears it
    // when there is none. Connecting changes the text to "Reconnect", so F5 must be put back for
    // the second check to pass.
    Peer server = connect_client();
    EXPECT_EQ(name_of(button), "Reconnect");
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{"F5"})
        << "the new text took the key away";
}

TEST_F(WindowAccessibility, BarsGiveThePercentTheyShowAndTheReading) {
    const struct {
        const char* name;
        std::int64_t hp;
        std::int64_t max_hp;
        double value;
        const char* reading;
        // As a screen reader says it before the percentage.
        const char* spoken;
    } readings[] = {
        {"fraction", 37, 50, 74.0, "37/50", "HP 37 of 50,"},
        {"above_the_maximum_fills", 150, 100, 100.0, "150/100", "HP 150 of 100,"},
        {"negative_is_empty", -5, 10, 0.0, "-5/10", "HP -5 of 10,"},
    };
    auto* bar = find<PercentBar>("hp_bar");
    QAccessibleInterface* interface = readable(bar);
    EXPECT_EQ(interface->role(), QAccessible::ProgressBar);
    EXPECT_EQ(interface->text(QAccessible::Name), "HP 0 of 1,");
    EXPECT_EQ(interface->text(QAccessible::Description), "0/1");
    QAccessibleValueInterface* value = interface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 100.0);
    for (const auto& reading : readings) {
        client->update_hp_sp(reading.hp, reading.max_hp, 1, 1);
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), reading.value) << reading.name;
        EXPECT_EQ(interface->text(QAccessible::Description), reading.reading) << reading.name;
        EXPECT_EQ(interface->text(QAccessible::Name), reading.spoken) << reading.name;
        EXPECT_EQ(name_of(find("hp_text")), reading.reading) << reading.name;
    }
}

// Announcements

std::string frame(const std::string& body) {
    // Each frame ends its own line, so frames joined with + arrive as separate packets within one
    // send.
    return "\x1b[999z" + body + "\x1b[998z\r\n";
}

// What a screen reader that is done with each utterance before the next
// hears: the game speech's pacing never holds anything back, and each
// notification shown is read by the name it has then. The notifications are
// kept, to be read again as a screen reader that comes to an event late
// reads it.
class Announcing : public LinkedClient {
  protected:
    Announcing() {
        speech().clock = [this] { return now += std::chrono::hours(1); };
        speech().accessibility_events = [this](QAccessibleEvent& event) {
            events.push_back(event.type());
            if (event.type() == QAccessible::ObjectShow) {
                shown.push_back(event.object());
                said.push_back(name_now(event.object()));
            }
        };
    }

    GameSpeech& speech() const { return *client->game_speech; }

    static std::string name_now(QObject* notice) {
        return QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name).toStdString();
    }

    // Sends the bytes with a line after them in one piece, which the client
    // takes in one pass, and waits for the line to be said.
    void send_in_one_pass(Peer& server, const std::string& bytes) {
        const std::string marker = "end of step " + std::to_string(++steps);
        server.send(bytes + marker + "\r\n");
        ASSERT_TRUE(wait_until([&] {
            return std::any_of(said.begin(), said.end(),
                               [&](const std::string& one) { return one.ends_with(marker); });
        })) << marker;
    }

    // What was said but the pass's lines, which end in its marker.
    std::vector<std::string> announced() const {
        std::vector<std::string> announcements;
        std::copy_if(said.begin(), said.end(), std::back_inserter(announcements),
                     [](const std::string& one) { return one.find("end of step") == one.npos; });
        return announcements;
    }

    SpeechQueue::Clock::time_point now{};
    std::vector<QAccessible::Event> events;
    std::vector<QObject*> shown;
    std::vector<std::string> said;
    int steps = 0;
};

TEST_F(Announcing, AGameAsAPlayerWhoCannotSeeThePanelHearsIt) {
    // Wars last no time here.
    client->wall_clock = [] { return 1000.0; };
    Peer server = connect_client();
    ASSERT_TRUE(wait_until([&] { return !said.empty(); }));
    ASSERT_EQ(said, std::vector<std::string>{"Connected"});
    said.clear();
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> heard;
    } steps[] = {
        {"first_reading_above_a_quarter", frame("HP:60|MAXHP:60|SP:40|MAXSP:40"), {}},
        {"hp_drops_below_a_quarter", frame("HP:14|MAXHP:60"), {"HP below a quarter: 14/60"}},
        {"lower_still", frame("HP:9"), {}},
        {"up_and_down_again_in_one_pass", frame("HP:50") + frame("HP:8"), {}},
        {"war_and_a_hunter_at_once",
         "WAR HAS BEGUN!\r\n" + frame("HUNTEDBY:Eve"),
         {"War started. Hunted by: Eve"}},
        {"plain_game_text", "You see an orc.\r\nThe orc flees.\r\n", {}},
        {"the_war_ends_with_its_report", "The war is over!\r\n", {"War over after 0:00"}},
        {"the_hunter_gives_up", "Hunt: none Hunted: none\r\n", {"Hunted by: Nobody"}},
        {"a_line_moves_both_bars",
         "HP: 60/60 SP: 5/40\r\n",
         {"HP above a quarter: 60/60. SP below a quarter: 5/40"}},
        // Unlike a state that flips and flips back, a war's end is news.
        {"a_packet_ends_the_war_that_a_packet_began",
         frame("WARSTATUS:Active") + frame("WARSTATUS:Peace"),
         {"War over"}},
    };
    for (const auto& step : steps) {
        send_in_one_pass(server, step.bytes);
        EXPECT_EQ(announced(), step.heard) << step.name;
        // What must not be missed goes ahead of the pass's lines.
        EXPECT_TRUE(said.back().ends_with("end of step " + std::to_string(this->steps)))
            << step.name;
        said.clear();
    }
    server.close();
    ASSERT_TRUE(wait_until([&] { return !said.empty(); }));
    EXPECT_EQ(said, std::vector<std::string>{"Disconnected"});
}

// Each announcement names a notification of its own before it shows it, so a
// screen reader that reads it on its showing reads the new words, and one
// that comes to it after the next pass's announcement still reads them.
TEST_F(Announcing, AnnouncementsOfBackToBackPassesAreEachReadAsSaid) {
    Peer server = connect_client();
    ASSERT_TRUE(wait_until([&] { return said.size() == 1; }));
    server.send(frame("HP:1|MAXHP:60"));
    ASSERT_TRUE(wait_until([&] { return said.size() == 2; }));
    server.send(frame("HUNTEDBY:Eve"));
    ASSERT_TRUE(wait_until([&] { return said.size() == 3; }));
    EXPECT_EQ(said, (std::vector<std::string>{"Connected", "HP below a quarter: 1/60",
                                              "Hunted by: Eve"}));
    std::vector<std::string> read_late;
    for (QObject* notice : shown) {
        read_late.push_back(name_now(notice));
    }
    EXPECT_EQ(read_late, said);
    EXPECT_EQ(events,
              (std::vector<QAccessible::Event>{QAccessible::NameChanged, QAccessible::ObjectShow,
                                               QAccessible::NameChanged, QAccessible::ObjectShow,
                                               QAccessible::NameChanged, QAccessible::ObjectShow}));
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(shown.back());
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->parent()->role(), QAccessible::StatusBar);
    EXPECT_EQ(notice->textInterface(), nullptr);
    EXPECT_EQ(speech().size(), QSize(0, 0));
}

// The window outlives the client, and the announcer with it: what it says
// then calls nothing of the client (a call into the freed client is what the
// address sanitizer's build of this test would report).
TEST_F(Announcing, WhatIsSaidAfterTheClientIsGoneCallsNothingOfIt) {
    Announcer* speaker = client->announcer;
    client.reset();
    speaker->note_event(AnnouncementTopic::connection, "Disconnected");
    ASSERT_TRUE(wait_until([&] { return !said.empty(); }));
    EXPECT_EQ(said, std::vector<std::string>{"Disconnected"});
}

// The review keys live with the window too: they read its widgets alone.
TEST_F(Announcing, TheReviewKeysAfterTheClientIsGoneReadTheWindowAlone) {
    ReviewKeys* keys = client->review_keys;
    client->update_hp_sp(45, 60, 20, 30);
    client.reset();
    keys->press(ReviewKeys::Key::health);
    ASSERT_TRUE(wait_until([&] { return !said.empty(); }));
    EXPECT_EQ(said, std::vector<std::string>{"HP 45 of 60, 75 percent. SP 20 of 30, 67 percent"});
}

}  // namespace
