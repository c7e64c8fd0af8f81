#pragma once

#include <re2/re2.h>
#include <re2/set.h>

#include <array>
#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include "game/byte_gate.h"
#include "game/findings.h"

// What reads the game's plain text: patterns for the HP/SP prompt, score
// lines, war announcements and hunt lines, and the phrases that end a login.
// Compiled once; searched anywhere in the text, case-sensitive, "." never
// matching LF, and "\s" meaning the game's white space. Most lines match
// none of them: a look at their bytes passes over most of those, one pass
// of all at once says which can match, and only those are run again for
// what they capture.
class RecogniserTable {
  public:
    RecogniserTable();
    RecogniserTable(const RecogniserTable&) = delete;
    RecogniserTable& operator=(const RecogniserTable&) = delete;

    // What every recogniser finds in a line's clean text (colour codes
    // removed), in the order the client applies them: prompt, level, class,
    // credits, kills, deaths, team, war start, war end, room, hunting.
    std::vector<Finding> find_in_line(std::string_view clean) const;

    // A prompt is read for HP and SP only.
    std::optional<HpSp> find_prompt(std::string_view clean) const;

    // The line says the player has just logged in.
    bool is_login(std::string_view line) const;

    // Whether every pattern compiled.
    bool ok() const;

  private:
    // The recognisers of find_in_line, in the order it applies them.
    enum Recogniser {
        prompt,
        level,
        score_class,
        credits,
        kills,
        deaths,
        team,
        war_start,
        war_end,
        hunting,
        recogniser_count
    };
    using Candidates = std::bitset<recogniser_count>;

    // The recognisers' patterns, in the order of Recogniser.
    std::array<const RE2*, recogniser_count> in_order() const;

    // The recognisers that match somewhere in the text; all of them where
    // the one pass cannot tell.
    Candidates candidates(std::string_view clean) const;
    void find_stat(const RE2& pattern, Stat stat, bool numeric, std::string_view clean,
                   std::vector<Finding>& found) const;
    std::optional<HuntFound> find_hunt(std::string_view clean) const;

    RE2 prompt_;
    RE2 level_;
    RE2 score_class_;
    RE2 credits_;
    RE2 kills_;
    RE2 deaths_;
    RE2 team_;
    RE2 war_start_;
    RE2 war_end_;
    RE2 hunting_;
    ByteGate gate_;
    RE2::Set any_of_;
    bool any_of_ok_ = false;
};
