/*
 * Tests how announcements gathered during a pass become the one text that is said at its end. Each
 * case is a script of steps played against a fresh Announcements object, where a take step closes
 * a pass and compares the text returned. The state last said carries over from one take to the
 * next, so the order of steps within a script matters. Two further tests check the functions that
 * turn a bar reading or a war status into the state and text such a script would note.
 */
#include "app/announcements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Topic = AnnouncementTopic;

// One call on the announcements; a `take` expects what it returns.
struct Step {
    // Selects the call to make, and with it which of the fields below are read.
    enum Kind { start, note, event, news, take } kind;
    Topic topic = Topic::connection;
    // The state for start, note and news; the words to say for an event; the expected result for a
    // take.
    std::string state_or_text;
    // What is said if the state counts as changed; read for note and news, left empty by the other
    // helpers.
    std::string text;
};

Step start(Topic topic, std::string state) {
    return {Step::start, topic, std::move(state), {}};
}
Step note(Topic topic, std::string state, std::string text) {
    return {Step::note, topic, std::move(state), std::move(text)};
}
Step event(Topic topic, std::string text) {
    return {Step::event, topic, std::move(text), {}};
}
Step news(Topic topic, std::string state, std::string text) {
    return {Step::news, topic, std::move(state), std::move(text)};
}
// A take covers all topics at once, so the topic here is a filler the test does not read.
Step take(std::string expected) {
    return {Step::take, {}, std::move(expected), {}};
}

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class AnnouncementsSay : public testing::TestWithParam<Case> {};

TEST_P(AnnouncementsSay, WhatChangedSinceItWasLastSaid) {
    // Built anew for each case: no state said in one script can silence a note in another.
    Announcements announcements;
    int takes = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::start:
                announcements.start(step.topic, step.state_or_text);
                break;
            case Step::note:
                announcements.note(step.topic, {step.state_or_text, step.text});
                break;
            case Step::event:
                announcements.note_event(step.topic, step.state_or_text);
                break;
            case Step::news:
                announcements.note_news(step.topic, {step.state_or_text, step.text});
                break;
            case Step::take:
                EXPECT_EQ(announcements.take(), step.state_or_text) << "take number " << ++takes;
                break;
        }
    }
}

// States are compared as plain strings, and the text plays no part: after "low" was said with
// 9/60, "low" with 3/60 is silent, while "not low" with 30/60 is said. The comparison is with the
// state last said, not the last noted, so low and back within one pass gives an empty take. Events
// skip the comparison, yet a later note of the same topic still replaces a waiting event. News is
// said even for an unchanged state and survives a later note of that same state, but not a note of
// another one.
const Case cases[] = {
    {"a_change_is_said_once",
     {start(Topic::war, "peace"), note(Topic::war, "war", "War started"), take("War started"),
      take("")}},
    {"the_state_already_said_says_nothing",
     {start(Topic::war, "peace"), note(Topic::war, "peace", "War ended"), take("")}},
    {"a_flip_and_back_within_a_pass_says_nothing",
     {start(Topic::hp, "not low"), note(Topic::hp, "low", "HP below a quarter: 1/60"),
      note(Topic::hp, "not low", "HP above a quarter: 60/60"), take("")}},
    {"the_last_note_of_a_pass_is_said",
     {start(Topic::hp, "not low"), note(Topic::hp, "low", "HP below a quarter: 14/60"),
      note(Topic::hp, "low", "HP below a quarter: 9/60"), take("HP below a quarter: 9/60")}},
    {"a_later_pass_compares_with_what_was_said",
     {start(Topic::hp, "not low"), note(Topic::hp, "low", "HP below a quarter: 9/60"),
      take("HP below a quarter: 9/60"), note(Topic::hp, "low", "HP below a quarter: 3/60"),
      take(""), note(Topic::hp, "not low", "HP above a quarter: 30/60"),
      take("HP above a quarter: 30/60")}},
    {"a_topic_never_started_is_said_at_its_first_note",
     {note(Topic::hunted_by, "Hunted by: Eve", "Hunted by: Eve"), take("Hunted by: Eve")}},
    {"topics_are_said_in_their_order_as_sentences",
     {start(Topic::sp, "not low"), start(Topic::war, "peace"),
      note(Topic::sp, "low", "SP below a quarter: 2/40"), note(Topic::war, "war", "War started"),
      event(Topic::connection, "Disconnected"),
      take("Disconnected. War started. SP below a quarter: 2/40")}},
    {"an_event_is_said_every_time",
     {event(Topic::connection, "Connected"), take("Connected"),
      event(Topic::connection, "Connected"), take("Connected")}},
    {"the_last_event_of_a_pass_is_said",
     {event(Topic::connection, "Connected"), event(Topic::connection, "Disconnected"),
      take("Disconnected")}},
    {"an_event_leaves_the_state_said_as_it_was",
     {start(Topic::connection, "quiet"), event(Topic::connection, "Connected"),
      note(Topic::connection, "quiet", "x"), take(""), note(Topic::connection, "quiet", "x"),
      take("")}},
    // A war's report: said even when the war began and ended within a pass.
    {"news_is_said_though_the_state_came_back",
     {start(Topic::war, "peace"), note(Topic::war, "war", "War started"),
      news(Topic::war, "peace", "War over after 0:01"), take("War over after 0:01"), take("")}},
    {"news_sets_the_state_said",
     {start(Topic::war, "war"), news(Topic::war, "peace", "War over after 1:00"),
      take("War over after 1:00"), note(Topic::war, "peace", "War ended"), take(""),
      note(Topic::war, "war", "War started"), take("War started")}},
    {"a_later_note_of_the_same_state_keeps_the_news",
     {start(Topic::war, "war"), news(Topic::war, "peace", "War over after 1:00"),
      note(Topic::war, "peace", "War ended"), take("War over after 1:00")}},
    {"a_later_note_of_another_state_takes_its_place",
     {start(Topic::war, "war"), news(Topic::war, "peace", "War over after 1:00"),
      note(Topic::war, "war", "War started"), take("")}},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnnouncementsSay, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reading pairs the bar's fill in percent with the numbers shown beside it; the expected value
// pairs a state with its text.
struct BarCase {
    const char* name;
    BarReading reading;
    Announcement expected;
};

class BarAnnouncements : public testing::TestWithParam<BarCase> {};

TEST_P(BarAnnouncements, BelowAQuarterAsTheBarShowsIt) {
    EXPECT_EQ(bar_announcement("HP", GetParam().reading), GetParam().expected);
}

// The percentage alone decides, with 25 itself counted as not low: 15/60 is exactly 25.0 and so
// above. Values outside 0 to 100 follow the same rule, -50.0 being low and 150.0 not low. The
// shown numbers are passed into the text unchanged, which is why 5/0 with an empty bar reads as
// low without any division here.
const BarCase bar_cases[] = {
    {"just_below", {24.99, "1249/5000"}, {"low", "HP below a quarter: 1249/5000"}},
    {"a_quarter_exactly_is_not_below", {25.0, "15/60"}, {"not low", "HP above a quarter: 15/60"}},
    {"empty", {0.0, "0/60"}, {"low", "HP below a quarter: 0/60"}},
    {"negative", {-50.0, "-30/60"}, {"low", "HP below a quarter: -30/60"}},
    {"above_the_maximum", {150.0, "90/60"}, {"not low", "HP above a quarter: 90/60"}},
    {"prompt_with_no_maximum_shows_an_empty_bar", {0.0, "5/0"}, {"low", "HP below a quarter: 5/0"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BarAnnouncements, testing::ValuesIn(bar_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison is exact, in case and in length, and whatever else arrives counts as no war.
TEST(WarAnnouncement, StartedOnlyForActiveExactly) {
    EXPECT_EQ(war_announcement("Active"), (Announcement{"active", "War started"}));
    // Near misses: another word, the wrong case, no text at all, and a trailing space. The status
    // is added to the failure message to tell them apart.
    for (const char* status : {"Peace", "active", "", "Active "}) {
        EXPECT_EQ(war_announcement(status), (Announcement{"not active", "War ended"})) << status;
    }
}

}  // namespace
