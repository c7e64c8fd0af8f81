#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/panel_labels.h"
#include "game/player_state.h"

// What changed during one war, of what the panel knew: what it never
// learned is left out.
struct WarReport {
    std::optional<double> seconds;  // how long it lasted
    std::optional<std::int64_t> kills;
    std::optional<std::int64_t> deaths;
    std::optional<std::int64_t> credits;

    bool operator==(const WarReport&) const = default;
};

// "War over after 12:34: 3 kills, 1 death, +1,200 credits"; minutes are
// not wrapped into hours, as on the war clock. "War over" when nothing is
// known.
std::string war_report_text(const WarReport& report);

// Follows the wars the panel shows, for a report of each as it ends. A war
// runs from the status turning "Active" (a war-start line, or a packet) to
// its turning from "Active" (the war-end line, or a packet). Its length
// counts from the latest war-start line, as the panel's clock does: a war
// only a packet began has none. Kills, deaths and credits change from
// their values at the war's start, or from the first the panel learns
// during it. Time, in wall-clock seconds, is passed in.
class WarTally {
  public:
    // The panel has just shown `label` from `state`.
    void learned(PanelLabel label, const PlayerState& state);
    // A war-start line, at `now`; it begins a war unless one is on.
    void started_at(double now);
    // The war status as it now stands; true when it ends the war under way,
    // whose report is then ended_war's.
    bool status_is(std::string_view status);
    WarReport ended_war(double now) const;

  private:
    struct Count {
        std::optional<std::int64_t> known;
        std::optional<std::int64_t> at_start;
    };
    enum Counted : std::size_t { kills, deaths, credits, counted };

    void begin();
    std::optional<std::int64_t> change(Counted which) const;

    std::array<Count, counted> counts_{};
    bool at_war_ = false;
    std::optional<double> start_;
};
