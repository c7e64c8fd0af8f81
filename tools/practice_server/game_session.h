#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "practice_server/input_lines.h"
#include "practice_server/output.h"
#include "practice_server/player.h"
#include "practice_server/roster.h"
#include "practice_server/status_packets.h"
#include "practice_server/war_schedule.h"

namespace practice {

// What the server sends back for one input, and whether it then closes.
struct Reply {
    std::string text;
    bool close = false;
};

// One player's conversation with the game, from the name prompt to "quit".
// It knows nothing of sockets or clocks: the caller hands in each line the
// player sent and the time since the server started, and sends what comes
// back.
//
// Side-channel packets go out only once the player's client has identified
// itself and then asked for them with "mip_enable". The roster, shared with
// the other sessions, tells a new name from a returning one.
class GameSession {
  public:
    static constexpr std::string_view identification = "\x1b[997mMIP_CLIENT\x1b[996m";
    static constexpr std::string_view enable_request = "mip_enable";

    // With `ask_password`, a password question follows the name, with the
    // echo turned off (telnet WILL ECHO) until it is answered; any answer
    // but an empty one is taken.
    GameSession(WarSchedule wars, Roster& roster, bool ask_password = false)
        : wars_(wars), roster_(roster), ask_password_(ask_password) {}

    // The banner and the name prompt, sent as soon as the player connects.
    std::string greeting() const;

    Reply handle(const InputLine& line, std::chrono::milliseconds now);

    // Called between inputs: news of the wars since the last call, or nothing.
    std::string tick(std::chrono::milliseconds now);

    bool mip_enabled() const { return mip_enabled_; }
    const std::optional<Player>& player() const { return player_; }

  private:
    struct News {
        Output out;
        StatusGroups changed = 0;
    };

    Reply log_in(std::string_view typed, std::chrono::milliseconds now);
    Reply check_password(std::string_view typed, std::chrono::milliseconds now);
    Reply enter_game(const std::string& name, std::chrono::milliseconds now);
    Reply play(std::string_view command, std::chrono::milliseconds now);
    Reply enable_packets(std::chrono::milliseconds now);
    Reply repeat_prompt(std::string_view complaint, std::string_view colour) const;
    News catch_up_on_wars(std::chrono::milliseconds now);
    void tell(WarEvent event, News& news);
    std::string packets(StatusGroups groups, std::chrono::milliseconds now) const;
    std::string prompt() const;

    WarSchedule wars_;
    Roster& roster_;
    std::optional<Player> player_;
    bool ask_password_;
    // The name given, while its password is awaited.
    std::optional<std::string> pending_name_;
    bool identified_ = false;
    bool mip_enabled_ = false;
    std::uint64_t wars_seen_ = 0;
};

}  // namespace practice
