// The stretch of the console screen readers see: a screen reader that
// applies every removal and insertion as told must hold the window's text.
#include "app/console/accessible_text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// UTF-16, as screen readers count; the tests' text is valid UTF-8.
std::u16string utf16(std::string_view text) {
    std::u16string units;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t i = 1; i < length; ++i) {
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3f);
        }
        if (code > 0xffff) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xd800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + (code & 0x3ff)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        at += length;
    }
    return units;
}

std::string window_text(const AccessibleTextWindow& window) {
    return window.text_between(0, window.unit_size());
}

// A scrollback, its window, and a screen reader's copy kept by the changes
// alone.
class Reader {
  public:
    Reader(ScrollbackLimits limits, std::uint64_t most_units, std::uint64_t most_inserted)
        : text(limits),
          window(text, most_units, most_inserted),
          most_units_(most_units),
          most_inserted_(most_inserted) {}

    // One batch: the appends, then the window follows once, or is let go
    // while nobody listens.
    void batch(const std::vector<std::string>& appends) {
        append(appends);
        if (!listening) {
            window.release();
            EXPECT_EQ(window.held_bytes(), 0u);
            return;
        }
        window.hold();
        const AccessibleTextWindow::Change change = window.follow();
        const std::u16string removed = utf16(change.removed);
        const std::u16string inserted = utf16(change.inserted);
        ASSERT_EQ(copy.substr(0, removed.size()), removed) << "not the text at the start";
        copy.erase(0, removed.size());
        ASSERT_LE(change.inserted_at, copy.size());
        copy.insert(change.inserted_at, inserted);
        removals += removed.empty() ? 0 : 1;
        EXPECT_LE(removed.size(), most_units_);
        EXPECT_LE(inserted.size(), most_inserted_);
        EXPECT_LE(window.unit_size(), most_units_);
        ASSERT_EQ(copy, utf16(window_text(window))) << "after " << testing::PrintToString(appends);
        ASSERT_EQ(copy.size(), window.unit_size());
    }

    void append(const std::vector<std::string>& appends) {
        for (const std::string& append : appends) {
            text.append(append, ColourTag::white);
        }
    }

    // A screen reader starts listening and reads the text afresh.
    void listen() {
        listening = true;
        window.hold();
        copy = utf16(window_text(window));
    }

    Scrollback text;
    AccessibleTextWindow window;
    std::u16string copy;
    int removals = 0;
    bool listening = true;

  private:
    std::uint64_t most_units_;
    std::uint64_t most_inserted_;
};

struct WindowCase {
    const char* name;
    std::uint64_t most_units;
    std::uint64_t most_inserted;
    std::vector<std::vector<std::string>> batches;
    std::string expected;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string smile = "\xf0\x9f\x98\x80";  // U+1F600: two units
const std::string e_acute = "\xc3\xa9";

const WindowCase window_cases[] = {
    {"empty_console", 16, 8, {{}, {""}}, ""},
    {"all_of_a_short_text", 64, 64, {{"one\n"}, {"tw", "o"}}, "one\ntwo"},
    {"slides_by_whole_lines",
     12,
     12,
     {{"aaa\n"}, {"bbb\n"}, {"ccc\n"}, {"ddd\n"}, {"e"}},
     "ccc\nddd\ne"},
    {"a_batch_past_the_cap_replaces_the_window",
     20,
     8,
     {{"ab\n"}, {"0123\n", "4567\n", "89\n"}},
     "4567\n89\n"},
    {"a_line_longer_than_the_window_is_cut_by_characters",
     8,
     8,
     {{"01234567"}, {"89ab"}},
     "456789ab"},
    {"a_new_line_start_ends_the_cut_line", 8, 8, {{"01234567"}, {"89ab"}, {"\nxy"}}, "xy"},
    {"line_starts_past_surrogate_pairs",
     6,
     6,
     {{smile + smile + "\n"}, {e_acute + smile}},
     e_acute + smile},
    {"a_cut_never_splits_a_pair", 5, 5, {{smile + smile}, {smile + smile}}, smile + smile},
    {"a_cut_before_a_pair", 6, 6, {{"a" + smile}, {smile + smile}}, smile + smile + smile},
};

class Following : public testing::TestWithParam<WindowCase> {};

TEST_P(Following, AReaderToldEveryChangeHoldsTheWindow) {
    const WindowCase& c = GetParam();
    Reader reader({}, c.most_units, c.most_inserted);
    for (const std::vector<std::string>& batch : c.batches) {
        reader.batch(batch);
    }
    EXPECT_EQ(window_text(reader.window), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AccessibleTextWindow, Following, testing::ValuesIn(window_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nobody listens at first, so nothing is held; a reader that starts gets
// the window built over the newest text as it stood at the last batch, and
// from then on the changes keep its copy.
struct ListenLaterCase {
    const char* name;
    std::uint64_t most_units;
    std::uint64_t most_inserted;
    std::vector<std::vector<std::string>> unheard;
    // Appended after the last unheard batch ended: told when the next ends.
    std::vector<std::string> pending;
    std::string at_start;
    std::vector<std::vector<std::string>> heard;
    std::string expected;
};

void PrintTo(const ListenLaterCase& c, std::ostream* os) {
    *os << c.name;
}

const ListenLaterCase listen_later_cases[] = {
    {"empty_console", 16, 8, {}, {}, "", {{"ab\n"}, {}}, "ab\n"},
    {"the_newest_whole_lines",
     12,
     12,
     {{"aaa\n"}, {"bbb\n"}, {"ccc\n"}, {"ddd\n"}, {"e"}},
     {},
     "ccc\nddd\ne",
     {{"f\n"}, {"ggg\n"}},
     "ddd\nef\nggg\n"},
    {"a_whole_window_past_the_insert_cap",
     20,
     8,
     {{"cdefgh\n", "ab\n"}, {"0123\n", "4567\n", "89\n"}},
     {},
     "ab\n0123\n4567\n89\n",
     {{"x"}},
     "ab\n0123\n4567\n89\nx"},
    {"a_batch_not_yet_ended_is_told_when_it_ends",
     16,
     16,
     {{"one\n"}},
     {"two\n"},
     "one\n",
     {{"three\n"}},
     "one\ntwo\nthree\n"},
    {"a_long_line_cut_by_characters",
     8,
     8,
     {{"0123456789ab"}},
     {},
     "456789ab",
     {{"cd"}},
     "6789abcd"},
    {"a_cut_never_splits_a_pair",
     5,
     5,
     {{smile + smile + smile}},
     {},
     smile + smile,
     {{"a"}},
     smile + smile + "a"},
};

class ListeningLater : public testing::TestWithParam<ListenLaterCase> {};

TEST_P(ListeningLater, TheWindowIsBuiltFromTheNewestText) {
    const ListenLaterCase& c = GetParam();
    Reader reader({}, c.most_units, c.most_inserted);
    reader.listening = false;
    for (const std::vector<std::string>& batch : c.unheard) {
        reader.batch(batch);
    }
    EXPECT_FALSE(reader.window.held());
    EXPECT_EQ(reader.window.unit_size(), 0u);
    reader.append(c.pending);
    reader.listen();
    EXPECT_EQ(window_text(reader.window), c.at_start);
    for (const std::vector<std::string>& batch : c.heard) {
        reader.batch(batch);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }
    EXPECT_EQ(window_text(reader.window), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AccessibleTextWindow, ListeningLater,
                         testing::ValuesIn(listen_later_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small bound drops old lines, often the window's too: the reader is told
// of text the scrollback no longer holds. The notice of dropped lines stays
// out of the window.
TEST(AccessibleTextWindow, DroppedLinesLeaveTheReadersCopy) {
    const ScrollbackLimits small{.storage = 2048, .block = 128, .longest_line = 128};
    const struct {
        const char* name;
        std::uint64_t most_units;
    } windows[] = {{"window_larger_than_the_bound", 1 << 20}, {"window_within_the_bound", 300}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        Reader reader(small, w.most_units, 100);
        for (int i = 0; i < 400; ++i) {
            const std::string line = "line " + std::to_string(i) + (i % 7 == 0 ? smile : "");
            reader.batch(i % 3 == 0 ? std::vector<std::string>{line + "\n", "more\n"}
                                    : std::vector<std::string>{line + "\n"});
            ASSERT_FALSE(testing::Test::HasFatalFailure()) << "batch " << i;
        }
        ASSERT_GT(reader.text.dropped_lines(), 0u);
        EXPECT_GT(reader.removals, 0);
        const TextPosition first_kept{reader.text.first_line() + 1, 0};
        const TextPosition end{reader.text.last_line(), 0};
        EXPECT_EQ(reader.window.end(), end);
        if (w.most_units > small.storage) {
            EXPECT_EQ(window_text(reader.window), reader.text.text_between(first_kept, end));
        } else {
            EXPECT_GT(reader.window.start(), first_kept);
        }
    }
}

// The window a reader starting now gets: the newest whole lines that fit,
// after the notice of dropped lines.
void expect_newest_whole_lines(const Reader& reader, std::uint64_t most_units) {
    const Scrollback& text = reader.text;
    const AccessibleTextWindow& window = reader.window;
    EXPECT_EQ(window.end(), (TextPosition{text.last_line(), text.line_length(text.last_line())}));
    EXPECT_EQ(window.start().column, 0u);
    EXPECT_LE(window.unit_size(), most_units);
    const std::uint64_t first_kept = text.first_line() + (text.dropped_lines() > 0 ? 1 : 0);
    ASSERT_GE(window.start().line, first_kept);
    if (window.start().line > first_kept) {
        const std::uint64_t line_before = utf16(text.line(window.start().line - 1).text).size() + 1;
        EXPECT_GT(window.unit_size() + line_before, most_units) << "a line more would fit";
    }
}

// Listening starts and stops while old lines are dropped: nothing is held
// while nobody listens, even once asked for, and each reader that starts
// keeps its copy by the changes from then on.
TEST(AccessibleTextWindow, ListeningStartsAndStopsAmidDrops) {
    const ScrollbackLimits small{.storage = 2048, .block = 128, .longest_line = 128};
    for (const std::uint64_t most_units : {std::uint64_t{1} << 20, std::uint64_t{300}}) {
        SCOPED_TRACE(most_units);
        Reader reader(small, most_units, 100);
        int number = 0;
        const auto add_lines = [&](int count) {
            for (int i = 0; i < count && !testing::Test::HasFatalFailure(); ++i) {
                ++number;
                reader.batch(
                    {"line " + std::to_string(number) + (number % 7 == 0 ? smile : "") + "\n"});
            }
        };
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            reader.listening = false;
            add_lines(150);
            reader.window.hold();
            EXPECT_GT(reader.window.held_bytes(), 0u);
            add_lines(1);
            EXPECT_FALSE(reader.window.held());
            reader.listen();
            expect_newest_whole_lines(reader, most_units);
            add_lines(150);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
        EXPECT_GT(reader.text.dropped_lines(), 0u);
        EXPECT_GT(reader.removals, 0);
    }
}

// Offsets count from the window's start; a position outside the window
// counts as its nearer end.
TEST(AccessibleTextWindow, OffsetsWithinTheWindow) {
    Reader reader({}, 10, 10);
    reader.batch({"old line\n", e_acute + "ab\n", "cd"});
    ASSERT_EQ(window_text(reader.window), e_acute + "ab\ncd");
    const AccessibleTextWindow& window = reader.window;
    EXPECT_EQ(window.start(), (TextPosition{1, 0}));
    const struct {
        const char* name;
        TextPosition position;
        std::uint64_t offset;
    } cases[] = {
        {"before_the_window", {0, 3}, 0},
        {"after_a_two_byte_character", {1, 2}, 1},
        {"next_line", {2, 1}, 5},
        {"past_the_end", {2, 9}, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window.offset_of(c.position), c.offset) << c.name;
    }
    EXPECT_EQ(window.position_at(0), (TextPosition{1, 0}));
    EXPECT_EQ(window.position_at(5), (TextPosition{2, 1}));
    EXPECT_EQ(window.position_at(99), (TextPosition{2, 2}));
    EXPECT_EQ(window.text_between(1, 5), "ab\nc");
}

}  // namespace
