/*
 * Fills event batches and checks that the same kinds and texts come back in the same order. The
 * tests that build a longer batch keep a list of expected events beside it and compare that with
 * what to_events reads out, while one also checks where the characters lie in memory. Texts go in
 * either as they are, through add, or through add_utf8, which may change their bytes, so there the
 * expected list is written out by hand.
 */
#include "net/event_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "net/batch_events.h"
#include "net/event_printer.h"

namespace {

// Adds each event to the batch; returns the events, to compare with.
std::vector<Event> add_all(EventBatch& batch, const std::vector<Event>& events) {
    for (const Event& event : events) {
        batch.add(event.kind, event.text);
    }
    // Callers pass a braced list that is gone once the call's statement ends; the copy returned
    // here outlives it.
    return events;
}

TEST(EventBatch, EmptyHasNoEvents) {
    const EventBatch batch;
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(batch.size(), 0u);
    EXPECT_TRUE(batch.begin() == batch.end());
}

TEST(EventBatch, TextsLieSideBySideWithEmptyOnesBetween) {
    EventBatch batch;
    const auto expected = add_all(batch, {{EventKind::line, ""},
                                          {EventKind::line, "one"},
                                          {EventKind::line, ""},
                                          {EventKind::line, ""},
                                          {EventKind::prompt, "HP: 3/9 > "},
                                          {EventKind::error, "Disconnected"},
                                          {EventKind::line, ""}});
    ASSERT_EQ(batch.size(), expected.size());
    EXPECT_EQ(to_events(batch), expected);
    // Each text begins where the one before ends, in the one string.
    for (std::size_t i = 1; i < batch.size(); ++i) {
        // Compares addresses, not characters. The texts start at offsets 0, 0, 3, 3, 3, 13 and 25,
        // so an empty text shares its start with the one after it.
        EXPECT_EQ(batch[i].text.data(), batch[i - 1].text.data() + batch[i - 1].text.size())
            << "event " << i;
    }
    std::size_t index = 0;
    for (const EventView event : batch) {
        EXPECT_EQ(event.kind, batch[index].kind);
        EXPECT_EQ(event.text, batch[index].text);
        ++index;
    }
    EXPECT_EQ(index, batch.size());
}

TEST(EventBatch, TextsAreDecodedWholeAndEachStaysApart) {
    EventBatch batch;
    // The lone C3 at the end becomes a character of its own, C3 83. Carried over to the next text,
    // it would pair with the 81 there into one character; instead that text comes out empty and
    // still counts as an event.
    batch.add_utf8(EventKind::line, "caf\xc3\xa9\xc3");
    batch.add_utf8(EventKind::line, "\x81\x9d");
    batch.add_utf8(EventKind::prompt, "\x1b[31mred\x07\r> ");
    batch.add(EventKind::line, "after");
    EXPECT_EQ(to_events(batch), (std::vector<Event>{{EventKind::line, "caf\xc3\xa9\xc3\x83"},
                                                    {EventKind::line, ""},
                                                    {EventKind::prompt, "\x1b[31mred\x07\r> "},
                                                    {EventKind::line, "after"}}));
}

TEST(EventBatch, GrowingPastItsReserveKeepsEveryText) {
    EventBatch batch;
    batch.reserve(8, 2);
    std::vector<Event> expected;
    for (std::size_t i = 0; i < 2000; ++i) {
        const EventKind kind = i % 7 == 0 ? EventKind::prompt : EventKind::line;
        // Lengths run from 0 to 96, so texts 0, 97, 194 and so on are empty, and growth also meets
        // events that add no characters.
        expected.push_back({kind, std::string(i % 97, static_cast<char>('a' + i % 26))});
        batch.add(kind, expected.back().text);
    }
    EXPECT_EQ(to_events(batch), expected);
}

// A short text lives inside the string object itself, so moving a batch
// moves its characters: views must be found anew, never kept.
TEST(EventBatch, MovedBatchStillShowsItsEvents) {
    EventBatch batch;
    const auto expected =
        add_all(batch, {{EventKind::line, "a"}, {EventKind::prompt, "> "}, {EventKind::line, ""}});
    // The batch moves twice, into the variant and out again, before anything reads it.
    std::variant<EventBatch, int> message = std::move(batch);
    const EventBatch moved = std::move(std::get<EventBatch>(message));
    EXPECT_EQ(to_events(moved), expected);
}

TEST(EventBatch, OneEventBatch) {
    const EventBatch batch(EventKind::error, "Connection error");
    EXPECT_EQ(to_events(batch), (std::vector<Event>{{EventKind::error, "Connection error"}}));
}

}  // namespace
