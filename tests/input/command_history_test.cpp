/*
 * Replays Up and Down against the command history and checks what the entry shows after each key.
 * Entry holds the state the history functions share: history_record changes the deque and the
 * index on a send, and the step functions then move that index and may give back a text. A walk
 * sends its commands first and sets the typed text afterwards, since a send clears it.
 */
#include "input/command_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A command entry and the history behind it, driven by Up and Down.
struct Entry {
    std::deque<std::string> history;
    int index = -1;
    std::string text;

    void send(const std::string& command) {
        history_record(history, index, command);
        text.clear();
    }
    void key(char k) {
        const auto shown =
            k == 'U' ? history_step_up(history, index) : history_step_down(history, index);
        // No value leaves the text alone, while an empty string clears it: Down from the newest
        // command clears, a further Down changes nothing.
        if (shown) {
            text = *shown;
        }
    }
};

struct Walk {
    const char* name;
    std::vector<std::string> sent;
    std::string typed;               // left in the entry after the sends
    std::string keys;                // U for Up, D for Down
    std::vector<std::string> shown;  // the entry after each key
    int final_index;
};

class HistoryWalk : public testing::TestWithParam<Walk> {};

TEST_P(HistoryWalk, EntryFollowsTheKeys) {
    const Walk& walk = GetParam();
    Entry entry;
    for (const auto& command : walk.sent) {
        entry.send(command);
    }
    entry.text = walk.typed;
    std::vector<std::string> shown;
    for (char k : walk.keys) {
        entry.key(k);
        shown.push_back(entry.text);
    }
    EXPECT_EQ(shown, walk.shown);
    EXPECT_EQ(entry.index, walk.final_index);
}

// In the first walk three sends leave the index at 3, one past the newest; the Ups take it to 2,
// 1, 0 and hold there, and the Downs bring it back to 3.
const Walk walks[] = {
    {"up_to_oldest_then_down_past_newest",
     {"a", "b", "c"},
     "",
     "UUUUDDDD",
     {"c", "b", "a", "a", "b", "c", "", ""},
     3},
    {"down_right_after_a_send_keeps_typing", {"a"}, "half typed", "D", {"half typed"}, 1},
    {"nothing_sent_up_does_nothing", {}, "typed", "U", {"typed"}, -1},
    {"nothing_sent_down_clears_once", {}, "typed", "DD", {"", ""}, 0},
    {"nothing_sent_down_then_up_does_nothing", {}, "", "DU", {"", ""}, 0},
    {"repeats_are_kept", {"look", "look"}, "", "UUU", {"look", "look", "look"}, 0},
    {"blanks_are_kept", {"   ", "x"}, "", "UU", {"x", "   "}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, HistoryWalk, testing::ValuesIn(walks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandHistory, KeepsTheLastHundred) {
    Entry entry;
    for (int i = 1; i <= 101; ++i) {
        entry.send("cmd" + std::to_string(i));
    }
    ASSERT_EQ(entry.history.size(), 100u);
    EXPECT_EQ(entry.history.front(), "cmd2");
    EXPECT_EQ(entry.index, 100);
    entry.key('U');
    EXPECT_EQ(entry.text, "cmd101");
    // One Up has moved the index to 99, so 200 more would run far past the oldest command if
    // stepping did not stop at 0.
    for (int i = 0; i < 200; ++i) {
        entry.key('U');
    }
    EXPECT_EQ(entry.text, "cmd2");
    EXPECT_EQ(entry.index, 0);
}

}  // namespace
