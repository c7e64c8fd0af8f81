/*
 * Checks the gate that rules out, from the bytes of a text, texts that none of a set of RE2
 * patterns can match. A table pins its exact answer for chosen patterns and texts, and a
 * randomised test holds it against RE2's own partial match. Both compile the patterns and build
 * the gate with the same options.
 */
#include "game/byte_gate.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/game_pattern.h"

namespace {

struct GateCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> patterns;
    std::string text;
    // The gate's answer, not RE2's: "Note: none" is expected to pass for sharing the colon, though
    // the pattern does not match it.
    bool may_match;
};

class ByteGateCases : public testing::TestWithParam<GateCase> {};

TEST_P(ByteGateCases, PassesWhatMayMatch) {
    std::vector<std::unique_ptr<RE2>> compiled;
    std::vector<const RE2*> patterns;
    for (const std::string& pattern : GetParam().patterns) {
        // The unique_ptr keeps each RE2 at a fixed address while the vector grows, so the raw
        // pointers collected beside it stay valid.
        compiled.push_back(std::make_unique<RE2>(pattern, game_pattern_options()));
        patterns.push_back(compiled.back().get());
    }
    const ByteGate gate(patterns, game_pattern_options());
    EXPECT_EQ(gate.may_match(GetParam().text), GetParam().may_match);
}

// Sharing some bytes is not enough to pass: "You kill the orc." has the k, i and l of "Kills:" but
// neither s nor colon. A pattern such as \d+ requires no fixed text, so its presence makes the
// gate pass everything.
const GateCase gate_cases[] = {
    {"no_byte_of_the_atom", {"Kills:\\s*(\\d+)"}, "You kill the orc.", false},
    {"the_byte_alone_passes", {"Kills:\\s*(\\d+)"}, "Note: none", true},
    {"one_pattern_of_several", {"Kills:", "war is over!"}, "Hurrah!", true},
    {"empty_text", {"Kills:"}, "", false},
    {"a_letter_in_either_case", {"orc|ogre"}, "OGRE", true},
    {"a_letter_missing", {"orc|ogre"}, "The giant.", false},
    {"a_pattern_without_atoms_passes_all", {"Kills:", "\\d+"}, "nothing", true},
    {"any_text_pattern", {".*"}, "", true},
    {"atom_beyond_ascii", {"caf\xe9"}, "tea", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ByteGateCases, testing::ValuesIn(gate_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The gate may pass text that no pattern matches, but never stops one that
// a pattern does match: random lines of pieces of the patterns' texts.
TEST(ByteGate, NeverStopsAMatch) {
    const std::vector<std::string> sources = {
        "HP:\\s*(\\d+)/(\\d+)\\s+SP:\\s*(\\d+)/(\\d+)", "Class:\\s*(\\w+)",
        "WAR HAS BEGUN!|A (.+) war is about to begin!", "Hunt:(.+)Hunted:(.+)"};
    std::vector<std::unique_ptr<RE2>> compiled;
    std::vector<const RE2*> patterns;
    for (const std::string& source : sources) {
        compiled.push_back(std::make_unique<RE2>(source, game_pattern_options()));
        patterns.push_back(compiled.back().get());
    }
    const ByteGate gate(patterns, game_pattern_options());
    const std::string pieces[] = {"HP",    ":",      " ",
                                  "12",    "/",      "SP",
                                  "Class", "Mage",   "WAR HAS BEGUN",
                                  "!",     "A red",  " war is about to begin",
                                  "Hunt",  "Hunted", "x"};
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(20270104);
    int stopped = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        // From 0 to 7 pieces, so the empty line is tried too; "Class", ":" and "Mage" are already
        // enough for a match.
        const int length = static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i) {
            line += pieces[random() % std::size(pieces)];
        }
        const bool matched = std::any_of(patterns.begin(), patterns.end(), [&line](const RE2* re) {
            return RE2::PartialMatch(line, *re);
        });
        ASSERT_TRUE(!matched || gate.may_match(line)) << testing::PrintToString(line);
        stopped += gate.may_match(line) ? 0 : 1;
    }
    EXPECT_GT(stopped, 0) << "the gate stopped no line at all";
}

}  // namespace
