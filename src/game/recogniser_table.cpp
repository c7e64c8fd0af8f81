/*
 * Reads a line of game text and returns what it reports as a list of findings. A line passes a
 * byte check first, then one combined scan of the patterns, and only the patterns named there run
 * singly to capture their groups. The room phrase and the login phrases stay outside that path and
 * are found by plain string search. The patterns are shared by the filters and the single
 * searches, and the order given by in_order() ties the combined scan's indices to the Recogniser
 * values. Nothing changes after construction, as the searches are const.
 */
#include "game/recogniser_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "game/game_pattern.h"
#include "game/white_space.h"
#include "game/whole_number.h"

namespace {

constexpr std::string_view room_phrase = "You are in:";

// The phrases that end a login. They are fixed text, looked for as such:
// until a login, every line is searched for them, and a search for a
// phrase's first byte skips most of a line at once.
constexpr std::array<std::string_view, 4> login_phrases = {
    "enters the game.", "logged in successfully", "Welcome back", "Last login"};

// Only the text's side is lowered, because "none" is already lower case. The cast to unsigned char
// is needed since std::tolower is undefined for negative values, which a byte above 127 can be.
bool is_none(std::string_view text) {
    return text.size() == 4 && std::equal(text.begin(), text.end(), "none", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// The whole group becomes a single name: commas are not split, so "Bob, Eve" stays one entry.
std::vector<std::string> hunt_names(std::string_view group) {
    const std::string_view name = trim_white_space(group);
    if (is_none(name)) {
        return {};
    }
    return {std::string(name)};
}

std::optional<RoomFound> find_room(std::string_view clean) {
    // The last occurrence wins, and the room is everything after it to the end of the text,
    // trimmed.
    const size_t at = clean.rfind(room_phrase);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view room = trim_white_space(clean.substr(at + room_phrase.size()));
    if (room.empty()) {
        return std::nullopt;
    }
    return RoomFound{std::string(room)};
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// gate reads the patterns' text while it is being built, so gate_ must stay declared after every
// pattern that in_order() points to.
RecogniserTable::RecogniserTable()
    : prompt_(with_game_white_space(R"(HP:\s*(\d+)/(\d+)\s+SP:\s*(\d+)/(\d+))"),
              game_pattern_options()),
      level_(with_game_white_space(R"(Level:\s*\((\d+)\))"), game_pattern_options()),
      score_class_(with_game_white_space(R"(Class:\s*(\w+))"), game_pattern_options()),
      credits_(with_game_white_space(R"(Credits:\s*(\d+))"), game_pattern_options()),
      kills_(with_game_white_space(R"(Kills:\s*(\d+))"), game_pattern_options()),
      deaths_(with_game_white_space(R"(Deaths:\s*(\d+))"), game_pattern_options()),
      team_(with_game_white_space(R"(Team:\s*(\w+))"), game_pattern_options()),
      war_start_(R"(WAR HAS BEGUN!|A (.+) war is about to begin!)", game_pattern_options()),
      war_end_(R"(The war is over!|(.+) wins the war!)", game_pattern_options()),
      hunting_(R"(Hunt:(.+)Hunted:(.+))", game_pattern_options()),
      gate_(in_order(), game_pattern_options()),
      any_of_(game_pattern_options(), RE2::UNANCHORED) {
    const auto all = in_order();
    any_of_ok_ = std::all_of(all.begin(), all.end(), [this](const RE2* re) {
        // Add gives each pattern the next index from 0, or -1 when it cannot be parsed. Adding
        // them in this order makes an index equal its Recogniser value, so "Credits:" is 3 in
        // both.
        return any_of_.Add(re->pattern(), nullptr) >= 0;
    });
    // A set can be matched only once compiled; after a failed Add the short circuit skips
    // compiling, and the flag stays false.
    any_of_ok_ = any_of_ok_ && any_of_.Compile();
}

// This order must follow the Recogniser enum. A pattern out of place would set another
// recogniser's bit in candidates(), and its own findings would be lost.
std::array<const RE2*, RecogniserTable::recogniser_count> RecogniserTable::in_order() const {
    return {&prompt_, &level_, &score_class_, &credits_, &kills_,
            &deaths_, &team_,  &war_start_,   &war_end_, &hunting_};
}

bool RecogniserTable::ok() const {
    const auto all = in_order();
    return any_of_ok_ &&
           std::all_of(all.begin(), all.end(), [](const RE2* re) { return re->ok(); });
}

// The one pass stops at the first match it sees, so a line that nothing
// matches (most of them) costs one scan; only a line that something matches
// is scanned again for the whole list.
RecogniserTable::Candidates RecogniserTable::candidates(std::string_view clean) const {
    // The fallback when the combined scan is unusable: with every bit set, each pattern is tried
    // singly, which costs time but loses no finding.
    Candidates all;
    all.set();
    if (!any_of_ok_) {
        return all;
    }
    if (!gate_.may_match(clean)) {
        return {};
    }
    RE2::Set::ErrorInfo error{};
    if (!any_of_.Match(as_piece(clean), nullptr, &error)) {
        // A false result means either that nothing matched or that the scan itself failed, for
        // instance by running out of memory. Only the error kind tells them apart, and a failure
        // must not pass for an empty result.
        return error.kind == RE2::Set::kNoError ? Candidates{} : all;
    }
    std::vector<int> matched;
    // The first scan has already found a match, so false here can only be a failure.
    if (!any_of_.Match(as_piece(clean), &matched, &error)) {
        return all;
    }
    Candidates found;
    for (const int index : matched) {
        found.set(static_cast<std::size_t>(index));
    }
    return found;
}

// All four numbers must parse or the whole reading is dropped, so a caller does not get HP without
// SP. "HP: 37/50  SP: 12/40" gives 37, 50, 12 and 40.
std::optional<HpSp> RecogniserTable::find_prompt(std::string_view clean) const {
    re2::StringPiece groups[4];
    if (!RE2::PartialMatch(as_piece(clean), prompt_, &groups[0], &groups[1], &groups[2],
                           &groups[3])) {
        return std::nullopt;
    }
    std::int64_t numbers[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::int64_t> number = parse_digits(as_view(groups[i]));
        if (!number) {
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    return HpSp{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void RecogniserTable::find_stat(const RE2& pattern, Stat stat, bool numeric, std::string_view clean,
                                std::vector<Finding>& found) const {
    re2::StringPiece group;
    if (!RE2::PartialMatch(as_piece(clean), pattern, &group)) {
        return;
    }
    // Stays 0 for class and team; "Level: (7)" yields the text "7" and the number 7.
    std::int64_t number = 0;
    if (numeric) {
        const std::optional<std::int64_t> parsed = parse_digits(as_view(group));
        if (!parsed) {
            return;
        }
        number = *parsed;
    }
    // The group is a view into the caller's text, so the finding takes its own copy to outlive it.
    found.emplace_back(StatFound{stat, std::string(as_view(group)), number});
}

std::optional<HuntFound> RecogniserTable::find_hunt(std::string_view clean) const {
    re2::StringPiece hunting;
    re2::StringPiece hunted_by;
    // The first group is greedy, so the last "Hunted:" with text after it is the divider. "Hunt:
    // Bob Hunted: NONE" gives Bob on one side and an empty list on the other.
    if (!RE2::PartialMatch(as_piece(clean), hunting_, &hunting, &hunted_by)) {
        return std::nullopt;
    }
    return HuntFound{hunt_names(as_view(hunting)), hunt_names(as_view(hunted_by))};
}

std::vector<Finding> RecogniserTable::find_in_line(std::string_view clean) const {
    std::vector<Finding> found;
    const Candidates can = candidates(clean);
    if (can[prompt]) {
        if (std::optional<HpSp> hp_sp = find_prompt(clean)) {
            found.emplace_back(*hp_sp);
        }
    }
    const struct {
        Recogniser which;
        const RE2& pattern;
        Stat stat;
        bool numeric;
    } stats[] = {
        {level, level_, Stat::level, true},       {score_class, score_class_, Stat::class_, false},
        {credits, credits_, Stat::credits, true}, {kills, kills_, Stat::kills, true},
        {deaths, deaths_, Stat::deaths, true},    {team, team_, Stat::team, false}};
    // The table's rows set the order of the findings, so moving one changes the order in which
    // they are applied.
    for (const auto& one : stats) {
        if (can[one.which]) {
            find_stat(one.pattern, one.stat, one.numeric, clean, found);
        }
    }
    if (can[war_start] && RE2::PartialMatch(as_piece(clean), war_start_)) {
        found.emplace_back(WarStarted{});
    }
    if (can[war_end] && RE2::PartialMatch(as_piece(clean), war_end_)) {
        found.emplace_back(WarEnded{});
    }
    // The room phrase is not among the combined patterns, so this search must not depend on the
    // candidates: a line with only a room in it can leave them empty.
    if (std::optional<RoomFound> room = find_room(clean)) {
        found.emplace_back(std::move(*room));
    }
    if (can[hunting]) {
        if (std::optional<HuntFound> hunt = find_hunt(clean)) {
            found.emplace_back(std::move(*hunt));
        }
    }
    return found;
}

bool RecogniserTable::is_login(std::string_view line) const {
    return std::any_of(login_phrases.begin(), login_phrases.end(), [line](std::string_view phrase) {
        return line.find(phrase) != std::string_view::npos;
    });
}
