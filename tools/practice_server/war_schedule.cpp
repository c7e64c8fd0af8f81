/*
 * Computes the state of the wars from elapsed time alone, with no timer and no stored progress.
 * WarSchedule::at gives a snapshot with a running count of events, and event() turns an index
 * below that count back into its kind and war, so a caller can compare two counts to find what
 * happened between them. Names are picked by war number, so everyone sees the same ones.
 */
#include "practice_server/war_schedule.h"

#include <algorithm>

#include "practice_server/world.h"

namespace practice {

namespace {

template <typename Names>
std::string_view pick(const Names& names, std::uint64_t index) {
    return names[index % names.size()];
}

}  // namespace

std::string_view WarEvent::war_kind() const {
    return pick(war_kinds, war);
}

std::string_view WarEvent::winner() const {
    return pick(teams, war);
}

std::string_view WarEvent::hunter() const {
    return pick(other_players, war);
}

std::string_view WarSnapshot::status() const {
    return phase == WarPhase::peace ? "Peace" : "Active";
}

std::string WarSnapshot::duration(std::chrono::milliseconds now) const {
    switch (phase) {
        case WarPhase::peace:
            return {};
        case WarPhase::announced:
            return minutes_and_seconds(std::chrono::milliseconds{0});
        case WarPhase::active:
            break;
    }
    return minutes_and_seconds(std::max(now - begun_at, std::chrono::milliseconds{0}));
}

// The floor of 10 ms keeps the division in at() off zero and the two marks apart: 5 and 6 ms.
WarSchedule::WarSchedule(std::chrono::milliseconds period)
    : period_(std::max(period, std::chrono::milliseconds{10})) {}

// With a period of 1000 ms and now at 2700, war is 2 and into is 700, past both marks at 500 and
// 600, so events is 6 + 2 = 8 and begun_at is 2600.
WarSnapshot WarSchedule::at(std::chrono::milliseconds now) const {
    const auto period = period_.count();
    const auto announce_at = period / 2;
    const auto begin_at = period * 6 / 10;
    const auto elapsed = std::max<std::int64_t>(now.count(), 0);
    const auto war = static_cast<std::uint64_t>(elapsed / period);
    const auto into = elapsed % period;

    WarSnapshot snapshot;
    snapshot.events = war * 3;
    if (into >= announce_at) {
        ++snapshot.events;
        snapshot.phase = WarPhase::announced;
    }
    if (into >= begin_at) {
        ++snapshot.events;
        snapshot.phase = WarPhase::active;
        snapshot.begun_at = std::chrono::milliseconds{elapsed - into + begin_at};
    }
    return snapshot;
}

// Index 7 gives 7 % 3 = 1, begun, and 7 / 3 = 2, the third war.
WarEvent WarSchedule::event(std::uint64_t index) {
    return {static_cast<WarEventKind>(index % 3), index / 3};
}

std::string minutes_and_seconds(std::chrono::milliseconds elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    const auto rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

}  // namespace practice
