/*
 * Appends text to a Scrollback and records which accessibility events ConsoleAnnouncer sends as
 * its window of text moves along. The announcer is not handed the new text: a test appends to the
 * scrollback first and then calls announce_appended, which finds what came. The events go to a
 * callback owned by the fixture, so the order of removals and insertions can be compared as plain
 * strings.
 */
#include "app/console/console_announcer.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QObject>
#include <string>
#include <vector>

namespace {

// What a screen reader was told, in order: "-" text removed at 0, "+" text
// inserted at an offset.
struct Told {
    std::vector<std::string> events;

    void operator()(QAccessibleEvent& event) {
        if (event.type() == QAccessible::TextRemoved) {
            const auto& removed = static_cast<QAccessibleTextRemoveEvent&>(event);
            events.push_back("-" + std::to_string(removed.changePosition()) + " " +
                             removed.textRemoved().toStdString());
        } else if (event.type() == QAccessible::TextInserted) {
            const auto& inserted = static_cast<QAccessibleTextInsertEvent&>(event);
            events.push_back("+" + std::to_string(inserted.changePosition()) + " " +
                             inserted.textInserted().toStdString());
        }
    }
};

class ConsoleAnnouncerTest : public testing::Test {
  protected:
    Told told;
    ConsoleAnnouncer::Events events = [this](QAccessibleEvent& event) { told(event); };
    QObject console;
    Scrollback text;
    // A window of 40 units.
    ConsoleAnnouncer announcer{console, events, text, 40, 40};
};

TEST_F(ConsoleAnnouncerTest, WhatLeavesTheWindowIsToldBeforeWhatCame) {
    text.append("the first line\n", ColourTag::white);
    announcer.announce_appended();
    text.append("the second line\nthe third line\n", ColourTag::white);
    announcer.announce_appended();
    // The first line takes 15 units and the next two 31: together 46, over the window's 40, so the
    // first line leaves.
    EXPECT_EQ(told.events, (std::vector<std::string>{"+0 the first line\n", "-0 the first line\n",
                                                     "+0 the second line\nthe third line\n"}));
}

TEST_F(ConsoleAnnouncerTest, NobodyListeningLetsTheWindowGo) {
    if (QAccessible::isActive()) {
        GTEST_SKIP() << "Qt's accessibility listens";
    }
    text.append("a line longer than a short string\n", ColourTag::white);
    announcer.announce_appended();
    EXPECT_GT(announcer.held_bytes(), 0u);
    // The announcer notices this change although it was built earlier.
    events = nullptr;
    text.append("two\n", ColourTag::white);
    announcer.announce_appended();
    EXPECT_EQ(announcer.held_bytes(), 0u);
    EXPECT_EQ(told.events.size(), 1u);
}

}  // namespace
