/*
 * Tells BacklogMemory how much is still waiting after each pass and counts the calls to its
 * release callback. The tables expect one call when the backlog reaches zero after having been at
 * least large since the last release.
 */
#include "net/backlog_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t large = BacklogMemory::large;

struct BacklogCase {
    const char* name;
    std::vector<std::size_t> waiting_after_passes;
    int releases;
};

class Backlogs : public testing::TestWithParam<BacklogCase> {};

TEST_P(Backlogs, ReleaseMemoryOnceALargeOneHasDrained) {
    int releases = 0;
    BacklogMemory memory([&] { ++releases; });
    for (const std::size_t waiting : GetParam().waiting_after_passes) {
        memory.after_pass(waiting);
    }
    EXPECT_EQ(releases, GetParam().releases);
}

// In two_floods the first 0 releases after 4 * large; 10 is too small to earn another release at
// the next 0, and 2 * large earns the second.
const BacklogCase backlogs[] = {
    {"idle", {0, 0, 0}, 0},
    {"paced_play", {12'000, 0, 30'000, 0, 8'000, 0}, 0},
    {"small_backlogs_never_add_up", {large - 1, 0, large - 1, 0}, 0},
    {"flood_still_waiting", {4 * large, 3 * large, 100}, 0},
    {"flood_drained", {4 * large, 3 * large, 100, 0, 0}, 1},
    {"just_large_enough", {large, 0}, 1},
    {"two_floods", {4 * large, 0, 10, 0, 2 * large, 0}, 2},
    {"paced_after_a_flood", {4 * large, 0, 12'000, 0, 12'000, 0}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, Backlogs, testing::ValuesIn(backlogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
