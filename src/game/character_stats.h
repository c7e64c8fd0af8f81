#pragma once

#include <cstdint>
#include <string_view>

#include "game/panel_texts.h"
#include "game/player_state.h"

// The six character stats that both packets and score lines report.
enum class Stat { class_, team, level, credits, kills, deaths };

// Stores a received stat (`number` is the parsed value of a numeric stat and
// is ignored for class and team) and returns its label's new text, which shows
// the text as received: 'LEVEL: 7' stores 7 and shows 'Level:  7'.
PanelEdit apply_stat(PlayerState& state, Stat stat, std::string_view text, std::int64_t number);
