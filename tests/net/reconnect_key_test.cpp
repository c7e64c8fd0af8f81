/*
 * Feeds a ReconnectKey made-up press times and connection states and checks the action each press
 * returns, so nothing waits on a real clock.
 */
#include "net/reconnect_key.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Action = ReconnectKey::Action;

struct Press {
    // Counted from the clock's zero, not from the press before.
    milliseconds at;
    bool connected;
    Action expected;
};

struct PressCase {
    const char* name;
    std::vector<Press> presses;
};

class ReconnectKeyPresses : public testing::TestWithParam<PressCase> {};

TEST_P(ReconnectKeyPresses, ConnectOnlyWhenNotConnectedOrConfirmed) {
    // One key serves the whole case, so each press meets the state the earlier ones left.
    ReconnectKey key;
    for (const Press& press : GetParam().presses) {
        EXPECT_EQ(key.press(press.connected, ReconnectKey::TimePoint{} + press.at), press.expected)
            << "the press at " << press.at.count() << " ms";
    }
}

constexpr Action connect = Action::connect;
constexpr Action ask = Action::ask_again;

// The window includes its end: 2000 ms after the first press still connects, 2001 asks. That late
// press opens a window of its own, so 4000, 1999 ms after it, connects.
const PressCase press_cases[] = {
    {"not_connected_connects_at_once", {{milliseconds(0), false, connect}}},
    {"connected_asks_first", {{milliseconds(0), true, ask}}},
    {"second_press_within_the_window",
     {{milliseconds(0), true, ask}, {milliseconds(2000), true, connect}}},
    {"second_press_too_late_asks_again",
     {{milliseconds(0), true, ask},
      {milliseconds(2001), true, ask},
      {milliseconds(4000), true, connect}}},
    {"a_confirmed_reconnect_starts_afresh",
     {{milliseconds(0), true, ask},
      {milliseconds(100), true, connect},
      {milliseconds(200), true, ask}}},
    {"a_press_while_not_connected_starts_afresh",
     {{milliseconds(0), true, ask},
      {milliseconds(100), false, connect},
      {milliseconds(200), true, ask}}},
};

// GoogleTest accepts only letters, digits and underscores in these names, each used once.
INSTANTIATE_TEST_SUITE_P(Cases, ReconnectKeyPresses, testing::ValuesIn(press_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReconnectKey, AConnectMadeOtherwiseStartsAfresh) {
    ReconnectKey key;
    EXPECT_EQ(key.press(true, ReconnectKey::TimePoint{}), ask);
    key.forget();
    // At 100 ms the first press would still count as confirmed had forget() not dropped it.
    EXPECT_EQ(key.press(true, ReconnectKey::TimePoint{} + milliseconds(100)), ask);
}

}  // namespace
