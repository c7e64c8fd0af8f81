/*
 * Checks the pacing of a speech queue and the wording of the texts it is given to say. Queue cases
 * are tables of steps played against one queue, with the time passed in as a value, so nothing
 * sleeps and the figures come out the same on each run. Two longer tests cover a flood of lines
 * and the agreement between next_due() and take(). The wording cases are pairs of a computed and
 * an expected string and keep no state between them.
 */
#include "app/speech_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/spoken_text.h"

namespace {

using namespace std::chrono_literals;
using Clock = SpeechQueue::Clock;

// One step of a player's session: text added at a moment, or what the
// queue says when asked then.
struct Step {
    // Counted from the start of the case. Only a take() uses it; for an add() it just shows the
    // reader when the text came, so the order of the steps is what counts.
    std::chrono::milliseconds at;
    std::string text;
    std::optional<Urgency> added;  // none: a take(), expecting `text` ("" for nothing)
};

Step add(std::chrono::milliseconds at, std::string text, Urgency urgency = Urgency::line) {
    return {at, std::move(text), urgency};
}

Step take(std::chrono::milliseconds at, std::string said) {
    return {at, std::move(said), std::nullopt};
}

struct Case {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<Step> steps;
};

// Limits that make the figures easy: 10 characters a second, 100 ms an
// utterance, 500 ms of lead.
SpeechQueue::Limits test_limits() {
    SpeechQueue::Limits limits;
    limits.characters_per_second = 10.0;
    limits.per_utterance = 100ms;
    limits.lead = 500ms;
    // With more than three lines waiting, only the newest kept_lines stay and the rest become a
    // count: five lines give "4 more lines. 5". A notice is neither counted nor dropped.
    limits.most_lines = 3;
    limits.kept_lines = 1;
    // Bounds the text before the dots, not the result: the first 20 characters, "The orc swings
    // its g", go back to the last whole word, and " ..." makes 22.
    limits.longest_line = 20;
    return limits;
}

class SpeechQueueCase : public testing::TestWithParam<Case> {};

TEST_P(SpeechQueueCase, SaysWhatItShouldWhenItShould) {
    SpeechQueue queue(test_limits());
    // The clock's epoch serves as the start, since the queue is told the time with each take().
    const Clock::time_point start{};
    for (const Step& step : GetParam().steps) {
        if (step.added) {
            queue.add(step.text, *step.added);
            continue;
        }
        const std::optional<std::string> said = queue.take(start + step.at);
        EXPECT_EQ(said.value_or(""), step.text) << "at " << step.at.count() << " ms";
    }
}

// Texts said together are joined by a full stop and a space, but "One." brings its own stop and
// gets no second one. In the alert case "Hunted by: Thorn" has 16 characters and lasts 1.7 s, so
// even counted from 20 ms the waiting line can't go before 1220 ms: 500 ms gives nothing, 2320 ms
// gives the line.
INSTANTIATE_TEST_SUITE_P(
    Pacing, SpeechQueueCase,
    testing::Values(
        Case{"a_line_is_said_at_once", {add(0ms, "Hello."), take(0ms, "Hello.")}},
        Case{"lines_of_a_pass_are_said_together",
             {add(0ms, "One."), add(0ms, "Two"), add(0ms, "Three"), take(0ms, "One. Two. Three")}},
        Case{"blank_text_is_never_said", {add(0ms, "  \t "), take(0ms, "")}},
        // "Hello." lasts 100 ms + 0.6 s: the next line may go 500 ms before.
        Case{"a_line_waits_while_the_last_is_said_less_the_lead",
             {add(0ms, "Hello."), take(0ms, "Hello."), add(10ms, "Next"), take(100ms, ""),
              take(199ms, ""), take(200ms, "Next")}},
        Case{"waiting_lines_are_said_together_when_it_is_their_turn",
             {add(0ms, "Hello."), take(0ms, "Hello."), add(10ms, "A"), add(20ms, "B"),
              take(300ms, "A. B")}},
        Case{"a_flood_is_the_newest_line_and_a_count",
             {add(0ms, "Hello."), take(0ms, "Hello."), add(10ms, "1"), add(10ms, "2"),
              add(10ms, "3"), add(10ms, "4"), add(10ms, "5"), take(300ms, "4 more lines. 5")}},
        Case{"a_single_line_more_is_counted_as_one",
             {add(0ms, "1"), add(0ms, "2"), add(0ms, "3"), add(0ms, "4"),
              take(0ms, "3 more lines. 4")}},
        Case{"notices_are_never_skipped",
             {add(0ms, "1"), add(0ms, "Reconnecting", Urgency::notice), add(0ms, "2"),
              add(0ms, "3"), add(0ms, "4"), take(0ms, "3 more lines. Reconnecting. 4")}},
        Case{"an_alert_goes_ahead_of_waiting_lines_at_once",
             {add(0ms, "Hello."), take(0ms, "Hello."), add(10ms, "A line"),
              add(20ms, "Hunted by: Thorn", Urgency::alert), take(20ms, "Hunted by: Thorn"),
              take(500ms, ""), take(2320ms, "A line")}},
        Case{"replies_are_said_at_once_and_together",
             {add(0ms, "HP 5 of 60", Urgency::reply), add(0ms, "War: Peace", Urgency::reply),
              take(0ms, "HP 5 of 60. War: Peace")}},
        Case{"a_long_line_is_cut_at_a_word",
             {add(0ms, "The orc swings its great axe at you"),
              take(0ms, "The orc swings its ...")}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SpeechQueue, AFloodKeepsOnlyWhatItCanSay) {
    SpeechQueue queue(test_limits());
    const Clock::time_point start{};
    queue.add("Hello.", Urgency::line);
    // Puts an utterance under way, so that the flood has to wait.
    ASSERT_EQ(queue.take(start), "Hello.");
    for (int i = 0; i < 100000; ++i) {
        queue.add("flood line " + std::to_string(i), Urgency::line);
    }
    queue.add("after the flood", Urgency::line);
    // Of the 100001 waiting lines one is kept, which leaves 100000 to count. One second is well
    // past the 200 ms at which the next line may go.
    EXPECT_EQ(queue.take(start + 1s), "100000 more lines. after the flood");
    // The counted lines are gone, not held for a later take().
    EXPECT_TRUE(queue.empty());
}

TEST(SpeechQueue, NextDueIsWhenTakeHasSomething) {
    SpeechQueue queue(test_limits());
    const Clock::time_point start{};
    // An empty queue has no due moment at all, which differs from being due now.
    EXPECT_EQ(queue.next_due(start), std::nullopt);
    queue.add("Hello.", Urgency::line);
    EXPECT_EQ(queue.next_due(start), start);
    ASSERT_EQ(queue.take(start), "Hello.");
    queue.add("Next", Urgency::line);
    EXPECT_EQ(queue.next_due(start), start + 200ms);
    queue.add("Now", Urgency::reply);
    // The reply doesn't wait for "Hello." to end, so the due moment moves back from 200 ms to now,
    // although the line added before it still waits.
    EXPECT_EQ(queue.next_due(start), start);
}

// Spoken texts

struct TextCase {
    const char* name;
    // Worked out while the cases are registered, before any test body runs, so a crash in one of
    // these functions stops the whole program instead of failing one case.
    std::string got;
    std::string expected;
};

class SpokenTextCase : public testing::TestWithParam<TextCase> {};

TEST_P(SpokenTextCase, ReadsAsSaid) {
    EXPECT_EQ(GetParam().got, GetParam().expected);
}

// A hex escape in a literal takes in every hex digit after it, so the space between \x07 and the c
// must stay. The "***" case shows that a frame is only removed when something is left to say, and
// the UTF-8 case that the two bytes of one character are never split by a space.
INSTANTIATE_TEST_SUITE_P(
    Words, SpokenTextCase,
    testing::Values(
        TextCase{"colour_codes_go", spoken_line("\x1b[1;31mThe orc\x1b[0m hits you."),
                 "The orc hits you."},
        TextCase{"blanks_and_controls_are_one_space", spoken_line("  a\t\tb \r\x07 c  "), "a b c"},
        TextCase{"other_escape_sequences_go", spoken_line("\x1b[2Jcleared"), "cleared"},
        TextCase{"a_bar", spoken_bar("HP", "45/60", 75.0), "HP 45 of 60, 75 percent"},
        TextCase{"a_bar_rounds", spoken_bar("SP", "20/30", 66.67), "SP 20 of 30, 67 percent"},
        TextCase{"a_reading", spoken_reading("HP", "5/0"), "HP 5 of 0"},
        TextCase{"peace", spoken_war("Status: Peace", ""), "War: Peace"},
        TextCase{"a_war_with_its_clock", spoken_war("Status: Active", "Duration: 2:05"),
                 "War: Active, for 2 minutes 5 seconds"},
        TextCase{"a_war_of_seconds", spoken_war("Status: Active", "Duration: 0:01"),
                 "War: Active, for 1 second"},
        TextCase{"an_error_without_its_stars", spoken_notice("*** Send failed ***\n"),
                 "Send failed"},
        TextCase{"a_grey_notice_without_its_brackets",
                 spoken_notice("[Press F5 again to reconnect]\n"), "Press F5 again to reconnect"},
        TextCase{"a_notice_without_a_frame_as_shown", spoken_notice("Ready\n"), "Ready"},
        TextCase{"a_frame_alone_is_kept", spoken_notice("***"), "***"},
        TextCase{"spelled", spelled("go n!"), "g o space n !"},
        TextCase{"spelled_utf8", spelled("\xc3\xa9t\xc3\xa9"), "\xc3\xa9 t \xc3\xa9"},
        TextCase{"spelled_at_most", spelled("abcdef", 3), "a b c"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// One letter or digit is enough, as "42" shows; prompts and ruled lines made of signs alone don't
// count.
TEST(SpokenText, OnlyLinesWithWordsAreSaid) {
    EXPECT_TRUE(has_words("You see an orc."));
    EXPECT_TRUE(has_words("42"));
    EXPECT_FALSE(has_words(">"));
    EXPECT_FALSE(has_words("-=-=-=-=-"));
}

}  // namespace
