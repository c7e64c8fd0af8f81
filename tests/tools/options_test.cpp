/*
 * Checks parse_options, which returns a variant: an Options when the arguments are accepted, a
 * std::string with the reason when they are not. Two tests pin the defaults and a full command
 * line, and a parameterised suite pins part of the message for each refusal. Each test asserts
 * which alternative is held before std::get, which would throw on the wrong one.
 */
#include "practice_server/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice {

namespace {

using namespace std::chrono_literals;

TEST(Options, DefaultsToPort2222AndTheGame) {
    const auto parsed = parse_options({});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.port, 2222);
    EXPECT_EQ(options.war_period, 120s);
    // An empty optional, not 0, stands for a flood that was not asked for.
    EXPECT_FALSE(options.flood.has_value());
    EXPECT_FALSE(options.log_input);
    EXPECT_FALSE(options.ask_password);
    EXPECT_FALSE(options.flood_go_ahead);
    EXPECT_FALSE(options.help);
}

TEST(Options, ReadsEveryOption) {
    // A value is the element after its option. Port 0 is accepted as the low end of its range, and
    // --help only sets a flag beside the others.
    const std::vector<std::string_view> args = {
        "--port",           "0",      "--war-period", "5",
        "--flood",          "200000", "--log-input",  "--ask-password",
        "--flood-go-ahead", "--help"};
    const auto parsed = parse_options(args);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.war_period, 5s);
    EXPECT_EQ(options.flood, 200000U);
    EXPECT_TRUE(options.log_input);
    EXPECT_TRUE(options.ask_password);
    EXPECT_TRUE(options.flood_go_ahead);
    EXPECT_TRUE(options.help);
}

struct Refused {
    const char* label;
    std::vector<std::string_view> args;
    // A fragment searched for in the message, so the wording around it may change.
    const char* says;
};

class RefusedOptions : public testing::TestWithParam<Refused> {};

TEST_P(RefusedOptions, SayWhy) {
    const auto parsed = parse_options(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find(GetParam().says), std::string::npos)
        << std::get<std::string>(parsed);
}

// "22x" shows that leading digits are not enough, and 65536 is one past the highest port. Zero is
// refused for the war period though it is a valid port.
INSTANTIATE_TEST_SUITE_P(
    Args, RefusedOptions,
    testing::Values(Refused{"unknown", {"--colour"}, "unknown option --colour"},
                    Refused{"missing_value", {"--port"}, "--port needs a value"},
                    Refused{"port_not_a_number", {"--port", "22x"}, "0 to 65535"},
                    Refused{"port_too_big", {"--port", "65536"}, "0 to 65535"},
                    Refused{"negative_port", {"--port", "-1"}, "0 to 65535"},
                    Refused{"zero_war_period", {"--war-period", "0"}, "--war-period"},
                    Refused{"negative_flood", {"--flood", "-3"}, "--flood"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace

}  // namespace practice
