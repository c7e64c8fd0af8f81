#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace practice {

// Wars come round on a fixed period, the same for every player, counted from
// the server's start: for each period, peace during its first half, then the
// announcement, the war itself a tenth of a period later, and at the period's
// end a winner.
enum class WarPhase { peace, announced, active };

enum class WarEventKind { announced, begun, won };

struct WarEvent {
    WarEventKind kind;
    std::uint64_t war;  // which war, counting from 0

    std::string_view war_kind() const;
    std::string_view winner() const;
    std::string_view hunter() const;  // who hunts the player while it lasts
};

struct WarSnapshot {
    std::uint64_t events = 0;  // how many war events have happened so far
    WarPhase phase = WarPhase::peace;
    std::chrono::milliseconds begun_at{0};  // when the running war began (active only)

    // The game's status words and the running war's duration as m:ss (empty
    // unless a war is on; 0:00 while it is only announced).
    std::string_view status() const;
    std::string duration(std::chrono::milliseconds now) const;
};

class WarSchedule {
  public:
    explicit WarSchedule(std::chrono::milliseconds period);

    WarSnapshot at(std::chrono::milliseconds now) const;

    // The event with this index (0 is the first announcement).
    static WarEvent event(std::uint64_t index);

    std::chrono::milliseconds period() const { return period_; }

  private:
    std::chrono::milliseconds period_;
};

// "m:ss": whole minutes, unpadded, and seconds with a leading zero.
std::string minutes_and_seconds(std::chrono::milliseconds elapsed);

}  // namespace practice
