/*
 * Checks what answer_command_line prints and returns for a list of arguments. The helper answer()
 * runs it on two fresh string streams and packs the status and both texts into an Answer, so text
 * on the wrong stream is noticed too. An empty status means the client should start; a number is
 * the exit status. Help and rejected arguments are rows of answered_cases, fed to one
 * parameterised test.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "build_config.h"

namespace {

struct Answer {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Answer answer(const std::vector<std::string_view>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const auto status = answer_command_line(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, NoArgumentStartsTheClientSilently) {
    const Answer got = answer({});
    EXPECT_EQ(got.status, std::nullopt);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "");
}

TEST(CommandLine, VersionNamesTheBuildAndItsServer) {
    const Answer got = answer({"--version"});
    EXPECT_EQ(got.status, 0);
    // If the output holds no newline, find gives npos and substr takes the whole text, so the
    // comparison still works.
    EXPECT_EQ(got.out.substr(0, got.out.find('\n')),
              std::string("tressil-client ") + build_config::version);
    // The newline after the port is part of the search, so a longer port such as 22220 would not
    // match.
    EXPECT_NE(got.out.find(std::string("game server: ") + build_config::server_host + ":2222\n"),
              std::string::npos)
        << got.out;
    EXPECT_EQ(got.err, "");
}

struct AnsweredCase {
    const char* name;
    std::vector<std::string_view> args;
    int status;
    bool usage_on_out;  // help asked for: usage on stdout; an error: on stderr
    const char* error;  // first line on stderr, if any
};

class CommandLineAnswers : public testing::TestWithParam<AnsweredCase> {};

TEST_P(CommandLineAnswers, ExitsWithUsageWhereExpected) {
    const AnsweredCase& c = GetParam();
    const Answer got = answer(c.args);
    EXPECT_EQ(got.status, c.status);
    // The stream without the usage text must be empty, which also covers stderr for the rows whose
    // error is null.
    const std::string& usage_stream = c.usage_on_out ? got.out : got.err;
    const std::string& other_stream = c.usage_on_out ? got.err : got.out;
    EXPECT_NE(usage_stream.find("Usage: tressil-client [--help | --version]\n"), std::string::npos)
        << usage_stream;
    EXPECT_EQ(other_stream, "");
    // Comparing a string with a null pointer is undefined, so help rows skip this.
    if (c.error != nullptr) {
        EXPECT_EQ(got.err.substr(0, got.err.find('\n')), c.error);
    }
}

// The first argument decides: '--bogus' is unknown even with --help after it, while '--version'
// after --help is unexpected.
const AnsweredCase answered_cases[] = {
    {"long_help", {"--help"}, 0, true, nullptr},
    {"short_help", {"-h"}, 0, true, nullptr},
    {"unknown_option", {"--host"}, 2, false, "tressil-client: unknown argument '--host'"},
    {"qt_option_is_not_taken",
     {"-platform"},
     2,
     false,
     "tressil-client: unknown argument '-platform'"},
    {"plain_word",
     {"game.example.org"},
     2,
     false,
     "tressil-client: unknown argument 'game.example.org'"},
    {"empty_argument", {""}, 2, false, "tressil-client: unknown argument ''"},
    {"prefix_of_version", {"--vers"}, 2, false, "tressil-client: unknown argument '--vers'"},
    {"unknown_before_help",
     {"--bogus", "--help"},
     2,
     false,
     "tressil-client: unknown argument '--bogus'"},
    {"help_then_version",
     {"--help", "--version"},
     2,
     false,
     "tressil-client: unexpected argument '--version' after --help"},
    {"version_then_word",
     {"--version", "x"},
     2,
     false,
     "tressil-client: unexpected argument 'x' after --version"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineAnswers, testing::ValuesIn(answered_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
