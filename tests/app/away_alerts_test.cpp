/*
 * Tests which announcements become desktop alerts while the player is away, and when. What is
 * heard is kept by topic, due hands over what may go at a given time, and next_due tells when a
 * waiting alert can follow. Times are passed in as offsets from the clock's epoch, so no test
 * sleeps. The last group checks how a text is prepared for display.
 */
#include "app/away_alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Topic = AnnouncementTopic;
using namespace std::chrono_literals;

// Names for the window_active argument, so that calls read without a bare true or false.
constexpr bool active = true;
constexpr bool away = false;

class AwayAlertsTest : public testing::Test {
  protected:
    // Not a mere query: alerts returned here are taken out, and their time starts the spacing for
    // their topic.
    std::vector<AwayAlert> at(std::chrono::milliseconds when) {
        return alerts.due(AwayAlerts::Clock::time_point{} + when);
    }

    // Spelled out so that the times in the tests below, such as 4999 ms and 5 s, sit right at its
    // edge.
    AwayAlerts alerts{5s};
};

struct HeardCase {
    const char* name;
    Said said;
    bool window_active;
    bool alerted;
};

class WhatIsWorthAnAlert : public testing::TestWithParam<HeardCase> {};

TEST_P(WhatIsWorthAnAlert, OnlyWhileAwayAndOfTheConnectionOnlyItsEnd) {
    AwayAlerts alerts;
    const HeardCase& c = GetParam();
    EXPECT_EQ(alerts.heard(c.said, c.window_active), c.alerted);
    // The first alert of a topic has nothing to be spaced from, so it is due even at the epoch.
    const std::vector<AwayAlert> due = alerts.due({});
    if (c.alerted) {
        EXPECT_EQ(due, std::vector<AwayAlert>({{c.said.topic, c.said.text}}));
    } else {
        EXPECT_TRUE(due.empty());
    }
}

// Of the connection topic only the disconnect counts, and completions do not count at all; with
// the window active, even a hunt gives nothing.
const HeardCase heard_cases[] = {
    {"Hunted", {Topic::hunted_by, "Hunted by: Eve"}, away, true},
    {"WarStarted", {Topic::war, "War started"}, away, true},
    {"WarEnded", {Topic::war, "War ended"}, away, true},
    {"HpLow", {Topic::hp, "HP below a quarter: 9/60"}, away, true},
    {"SpBackAboveAQuarter", {Topic::sp, "SP above a quarter: 30/40"}, away, true},
    {"Disconnected", {Topic::connection, "Disconnected"}, away, true},
    {"ConnectedIsNoNews", {Topic::connection, "Connected"}, away, false},
    {"NothingWhileActive", {Topic::hunted_by, "Hunted by: Eve"}, active, false},
    {"NoDisconnectWhileActive", {Topic::connection, "Disconnected"}, active, false},
    {"WarReport", {Topic::war, "War over after 12:34: 3 kills"}, away, true},
    {"ACompletionIsNoNews", {Topic::completion, "Beezlebub"}, away, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, WhatIsWorthAnAlert, testing::ValuesIn(heard_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AwayAlertsTest, OneAlertOfAKindPerSpacingAndTheNewestWaitingLast) {
    alerts.heard({Topic::hp, "HP below a quarter: 9/60"}, away);
    EXPECT_EQ(at(0s).size(), 1U);
    alerts.heard({Topic::hp, "HP below a quarter: 5/60"}, away);
    alerts.heard({Topic::hp, "HP above a quarter: 40/60"}, away);
    // One millisecond short of the spacing after the alert at 0 s. Both later texts wait, and the
    // second replaces the first.
    EXPECT_TRUE(at(4999ms).empty());
    ASSERT_TRUE(alerts.next_due().has_value());
    EXPECT_EQ(*alerts.next_due(), AwayAlerts::Clock::time_point{} + 5s);
    EXPECT_EQ(at(5s), std::vector<AwayAlert>({{Topic::hp, "HP above a quarter: 40/60"}}));
    EXPECT_FALSE(alerts.next_due().has_value());
    EXPECT_TRUE(at(20s).empty());
    // Long after the last one, a new one goes at once.
    alerts.heard({Topic::hp, "HP below a quarter: 2/60"}, away);
    EXPECT_EQ(at(21s).size(), 1U);
}

TEST_F(AwayAlertsTest, KindsAreSpacedEachOnItsOwn) {
    alerts.heard({Topic::war, "War started"}, away);
    EXPECT_EQ(at(0s).size(), 1U);
    alerts.heard({Topic::hunted_by, "Hunted by: Eve"}, away);
    alerts.heard({Topic::connection, "Disconnected"}, away);
    alerts.heard({Topic::war, "War ended"}, away);
    // War was alerted at 0 s and must wait, but the other two topics are free. The disconnect
    // comes first although it was heard second.
    EXPECT_EQ(at(1s), std::vector<AwayAlert>({{Topic::connection, "Disconnected"},
                                              {Topic::hunted_by, "Hunted by: Eve"}}));
    // Counted from the war alert at 0 s; the alerts of other topics at 1 s do not push it back.
    EXPECT_EQ(at(5s), std::vector<AwayAlert>({{Topic::war, "War ended"}}));
}

TEST_F(AwayAlertsTest, WhatWaitsIsDroppedWhenThePlayerComesBack) {
    alerts.heard({Topic::war, "War started"}, away);
    // Uses up the free first alert, so that the next one has to wait and can be dropped.
    at(0s);
    alerts.heard({Topic::war, "War ended"}, away);
    alerts.window_activated();
    EXPECT_FALSE(alerts.next_due().has_value());
    EXPECT_TRUE(at(10s).empty());
}

struct TextCase {
    const char* name;
    std::string text;
    // A limit in bytes on the text kept, not counting the ellipsis added after a cut.
    std::size_t longest;
    std::string shown;
};

class NotificationText : public testing::TestWithParam<TextCase> {};

TEST_P(NotificationText, ControlsAsSpacesAndCutAtACharacter) {
    EXPECT_EQ(notification_text(GetParam().text, GetParam().longest), GetParam().shown);
}

// "abcd" fits a limit of 4 and gets no ellipsis, while "abcdef" keeps four bytes and gains three
// for it. In the last row the limit falls inside the two-byte character, so the cut moves back to
// three bytes. Of an escape sequence only the control byte turns into a space; "[31m" stays.
const TextCase text_cases[] = {
    {"AsItIs", "Hunted by: Eve", 200, "Hunted by: Eve"},
    {"Controls", "a\x1b[31mb\tc\nd\x7f", 200, "a [31mb c d "},
    {"ExactlyTheLongest", "abcd", 4, "abcd"},
    {"Cut", "abcdef", 4, "abcd\xE2\x80\xA6"},
    // "é" is two bytes: a cut between them would leave half a character.
    {"CutBeforeAWholeCharacter", "abc\xC3\xA9z", 4, "abc\xE2\x80\xA6"},
};
INSTANTIATE_TEST_SUITE_P(Cases, NotificationText, testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
