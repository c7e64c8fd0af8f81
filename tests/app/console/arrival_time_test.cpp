// Each line's time of arrival: as shown, as stamped by appends, and as kept
// through the console's memory bound.
#include "app/console/arrival_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/scrollback.h"

namespace {

TEST(ArrivalTimeText, ClockAndDate) {
    struct Case {
        ArrivalTime time;
        const char* clock;
        const char* date_and_clock;
    };
    const Case cases[] = {
        {0, "00:00:00", "1970-01-01 00:00:00"},
        {13 * 3600 + 4 * 60 + 5, "13:04:05", "1970-01-01 13:04:05"},
        {86'399, "23:59:59", "1970-01-01 23:59:59"},
        {86'400, "00:00:00", "1970-01-02 00:00:00"},
        // 2024-02-29 12:34:56, a leap day.
        {1'709'210'096, "12:34:56", "2024-02-29 12:34:56"},
        {0xFFFF'FFFFU, "06:28:15", "2106-02-07 06:28:15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock_text(c.time), c.clock) << c.time;
        EXPECT_EQ(date_and_clock_text(c.time), c.date_and_clock) << c.time;
    }
}

// Text appended at a time.
struct TimedAppend {
    std::string text;
    ArrivalTime at;
};

struct StampCase {
    const char* name;
    std::vector<TimedAppend> appends;
    // Each line's time, the open line's included.
    std::vector<ArrivalTime> expected;
};

void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.name;
}

const StampCase stamp_cases[] = {
    {"nothing_yet", {}, {0}},
    {"a_line_takes_its_first_characters_time", {{"You see ", 10}, {"Rook.\n", 12}}, {10, 0}},
    {"an_empty_line_takes_its_lfs_time", {{"a\n", 10}, {"\n", 20}, {"b", 30}}, {10, 20, 30}},
    {"a_prompt_and_the_answer_after_it", {{"Name: ", 5}, {"Rook\n", 9}, {"x", 11}}, {5, 11}},
    {"many_lines_at_once", {{"a\nb\n\nc", 7}}, {7, 7, 7, 7}},
    {"the_open_line_waits_for_text", {{"a\n", 1}, {"", 2}, {"b\n", 3}}, {1, 3, 0}},
};

class Stamping : public testing::TestWithParam<StampCase> {
  protected:
    static std::vector<ArrivalTime> times_of(const Scrollback& text) {
        std::vector<ArrivalTime> times;
        for (std::uint64_t line = text.first_line(); line < text.end_line(); ++line) {
            times.push_back(text.arrival_time(line));
        }
        return times;
    }
};

TEST_P(Stamping, WholeAppends) {
    Scrollback text;
    for (const TimedAppend& append : GetParam().appends) {
        text.set_arrival_time(append.at);
        text.append(append.text, ColourTag::white);
    }
    EXPECT_EQ(times_of(text), GetParam().expected);
}

// Lines that move to a block of their own keep their time.
TEST_P(Stamping, CharacterByCharacterInTinyBlocks) {
    Scrollback text({.storage = 1 << 20, .block = 4, .longest_line = 1 << 10});
    for (const TimedAppend& append : GetParam().appends) {
        text.set_arrival_time(append.at);
        for (const char c : append.text) {
            text.append(std::string_view(&c, 1), ColourTag::white);
        }
    }
    EXPECT_EQ(times_of(text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ArrivalTime, Stamping, testing::ValuesIn(stamp_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line past the longest goes on in the next line, which arrived with it.
TEST(ArrivalTime, ALongLinesRestHasItsTime) {
    Scrollback text({.storage = 1 << 20, .block = 16, .longest_line = 10});
    text.set_arrival_time(4);
    text.append("0123456789abcdefghij", ColourTag::white);
    text.set_arrival_time(8);
    text.append("klm\n", ColourTag::white);
    ASSERT_EQ(text.end_line(), 4U);
    EXPECT_EQ(text.arrival_time(0), 4U);
    EXPECT_EQ(text.arrival_time(1), 4U);
    EXPECT_EQ(text.arrival_time(2), 8U);
}

// Each line is appended at the time of its number.
class TimesThroughTheBound : public testing::Test {
  protected:
    static constexpr ScrollbackLimits limits{.storage = 4096, .block = 256, .longest_line = 200};

    void append_lines(int count) {
        for (int i = 0; i < count; ++i) {
            text.set_arrival_time(static_cast<ArrivalTime>(text.last_line()));
            text.append("line " + std::to_string(text.last_line()) + "\n", ColourTag::red);
        }
    }

    Scrollback text{limits};
};

TEST_F(TimesThroughTheBound, KeptForEveryLineLeftAndTheNoticeTakesTheDropsTime) {
    std::uint64_t drops = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t dropped = text.dropped_lines();
        append_lines(1);
        if (text.dropped_lines() != dropped) {
            ++drops;
            // The notice came with the line that overflowed the bound.
            EXPECT_EQ(text.arrival_time(text.first_line()), text.last_line() - 1);
        }
        ASSERT_LE(text.storage_bytes(), limits.storage);
    }
    EXPECT_GT(drops, 3U);
    for (std::uint64_t line = text.first_line() + 1; line < text.last_line(); ++line) {
        ASSERT_EQ(text.arrival_time(line), line) << "line " << line;
    }
}

// Four bytes a line, counted against the bound like the rest.
TEST(ArrivalTime, CountInTheStorage) {
    Scrollback with_lines;
    const std::size_t empty = with_lines.storage_bytes();
    with_lines.append("\n\n\n\n", ColourTag::white);
    // Each line: its LF, its start, its first run's index and its time.
    EXPECT_EQ(with_lines.storage_bytes() - empty, 4 * (1 + 4 + 4 + 4));
}

}  // namespace
