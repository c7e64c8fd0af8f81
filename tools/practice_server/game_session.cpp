/*
 * Runs one player's session as a small state machine whose state is held in player_ and
 * pending_name_. With neither set, a line is taken as a name; with pending_name_ set, it is a
 * password; once enter_game fills player_, lines go to play as commands. Both handle and tick
 * first bring the wars up to date through catch_up_on_wars, which uses wars_seen_ to tell each
 * event at most once. Replies are built as text, then packets, then a prompt, and packets stay
 * empty until the client has enabled them and a player exists.
 */
#include "practice_server/game_session.h"

#include <algorithm>
#include <utility>

#include "practice_server/commands.h"
#include "practice_server/room_view.h"
#include "practice_server/text_util.h"

namespace practice {

namespace {

constexpr std::string_view name_prompt = "By what name are you known? > ";
// Telnet: the server will echo (so the client hides what is typed), and
// then will not.
constexpr std::string_view will_echo = "\xff\xfb\x01";
constexpr std::string_view wont_echo = "\xff\xfc\x01";
constexpr std::string_view password_prompt = "Password: ";
constexpr std::size_t shortest_name = 2;
constexpr std::size_t longest_name = 16;
constexpr int victory_bonus = 50;
// A session that could not be served for a while hears only the latest war
// news, not every war it missed.
constexpr std::uint64_t most_news_at_once = 3;

// Turns typed text into a name with one capital, or nothing when it does not qualify. Lowering
// first makes "bOB" and "BOB" both come out as "Bob", so the roster sees one name for them. The
// length check also guarantees that name[0] exists below.
std::optional<std::string> as_name(std::string_view typed) {
    const std::string_view text = trim(typed);
    if (text.size() < shortest_name || text.size() > longest_name) {
        return std::nullopt;
    }
    std::string name = lower(text);
    for (const char c : name) {
        if (c < 'a' || c > 'z') {
            return std::nullopt;
        }
    }
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Both greetings are among the lines the client takes for the end of a login.
void welcome(Roster& roster, const std::string& name, Output& out) {
    if (roster.first_login(name)) {
        out.line(ansi::green, "Welcome, " + name + "! You have logged in successfully.");
    } else {
        out.line(ansi::green, "Welcome back, " + name + "!");
    }
}

}  // namespace

std::string GameSession::greeting() const {
    Output out;
    out.line(ansi::bold_cyan, "==================================================");
    out.line(ansi::bold_yellow, "  Tressil practice server");
    out.line(ansi::cyan, "  A small world of wars and hunts to try the client in.");
    out.line(ansi::bold_cyan, "==================================================");
    // Sent raw, without a line end, so that what the player types follows on the same line.
    out.raw(name_prompt);
    return out.take();
}

Reply GameSession::handle(const InputLine& line, std::chrono::milliseconds now) {
    // An overlong line arrives with empty text, so it has to be caught before the text is looked
    // at; otherwise it would count as an empty name, password or command.
    if (line.too_long) {
        return repeat_prompt("That line is too long.", ansi::red);
    }
    // The client's own protocol lines: it shows nothing for them, so they get
    // no prompt either.
    if (line.text == identification) {
        identified_ = true;
        return {};
    }
    // Before login, a request from a client that has not identified itself falls through and is
    // read as a name or a password. Once in the game it is answered with an explanation instead of
    // being run as a command.
    if (trim(line.text) == enable_request && (identified_ || player_)) {
        return enable_packets(now);
    }
    if (player_) {
        return play(line.text, now);
    }
    return pending_name_ ? check_password(line.text, now) : log_in(line.text, now);
}

std::string GameSession::tick(std::chrono::milliseconds now) {
    // There is no news before login, so the name and password prompts are not interrupted.
    if (!player_) {
        return {};
    }
    News news = catch_up_on_wars(now);
    if (news.out.text().empty()) {
        return {};
    }
    // Every reply ends in a prompt, so news starts on a line of its own.
    std::string text = "\r\n" + news.out.text();
    text += packets(news.changed, now);
    text += prompt();
    return text;
}

Reply GameSession::log_in(std::string_view typed, std::chrono::milliseconds now) {
    const auto name = as_name(typed);
    if (!name) {
        return repeat_prompt("A name is 2 to 16 letters, nothing else.", ansi::red);
    }
    if (ask_password_) {
        pending_name_ = *name;
        // The name is held back until the password comes, and player_ stays empty meanwhile, which
        // is what makes handle send the next line to check_password.
        return {std::string(password_prompt) + std::string(will_echo)};
    }
    return enter_game(*name, now);
}

Reply GameSession::check_password(std::string_view typed, std::chrono::milliseconds now) {
    // A bare Return asks again and keeps pending_name_. The echo is still off from the first
    // question, so will_echo is not repeated.
    if (typed.empty()) {
        return {std::string(password_prompt)};
    }
    // The player's Return was not echoed either: the reply starts a line.
    Reply reply = enter_game(*std::exchange(pending_name_, std::nullopt), now);
    reply.text = std::string(wont_echo) + "\r\n" + reply.text;
    return reply;
}

Reply GameSession::enter_game(const std::string& name, std::chrono::milliseconds now) {
    player_ = new_player(name);
    const WarSnapshot war = wars_.at(now);
    // Marks the wars so far as seen, so a newcomer is not told of events from before the login.
    wars_seen_ = war.events;
    // A player who joins in mid-war missed the event that names the hunter. Events are numbered
    // from 0, so the latest one has the index war.events - 1.
    if (war.phase == WarPhase::active) {
        player_->hunted_by = WarSchedule::event(war.events - 1).hunter();
    }

    Output out;
    welcome(roster_, player_->name, out);
    out.line(ansi::white, "You fight for the " + player_->team + " team as a " +
                              player_->player_class + ". Type 'help' for the commands.");
    describe_room(*player_, true, out);
    // Empty unless the client enabled packets before logging in; in that case this is the first
    // full status it gets.
    out.raw(packets(status_group::all, now));
    out.raw(prompt());
    return {out.take()};
}

Reply GameSession::play(std::string_view command, std::chrono::milliseconds now) {
    // The wars come before the command, so the command runs on a player whose hunter and credits
    // are already current, and the news is shown above the command's output.
    News news = catch_up_on_wars(now);
    CommandResult result = run_command(*player_, command);

    Output out;
    out.raw(news.out.text());
    out.raw(result.out.text());
    // Quitting still delivers the news and the command's own text, but no packets or prompt, since
    // the connection is about to close.
    if (result.quit) {
        return {out.take(), true};
    }
    out.raw(packets(status_group::vitals | news.changed | result.changed, now));
    out.raw(prompt());
    return {out.take()};
}

Reply GameSession::enable_packets(std::chrono::milliseconds now) {
    // Reached only with a player in the game, because handle lets an unidentified client through
    // only then.
    if (!identified_) {
        return repeat_prompt("The side channel needs the client's identification first.",
                             ansi::white);
    }
    mip_enabled_ = true;
    // Before login there is no status to report, so the request is just remembered. Asking again
    // in the game resends every group.
    return {player_ ? packets(status_group::all, now) : std::string()};
}

Reply GameSession::repeat_prompt(std::string_view complaint, std::string_view colour) const {
    Output out;
    out.line(colour, complaint);
    // The order matches the state of the session: game prompt, password prompt, name prompt. The
    // player repeats the step they were at, and nothing is lost.
    if (player_) {
        out.raw(prompt());
    } else if (pending_name_) {
        out.raw(password_prompt);
    } else {
        out.raw(name_prompt);
    }
    return {out.take()};
}

GameSession::News GameSession::catch_up_on_wars(std::chrono::milliseconds now) {
    News news;
    const WarSnapshot war = wars_.at(now);
    // Leaves the news empty, which tick takes as a sign to send nothing.
    if (war.events <= wars_seen_) {
        return news;
    }
    // Starts at the first unseen event, but no more than three back. With 2 seen and 10 events,
    // max(2, 10 - 3) gives 7, so events 7, 8 and 9 are told; with 9 seen it gives 9. The inner min
    // keeps the unsigned subtraction from wrapping when there are fewer than three events. Skipped
    // events are not applied to the player either, so a victory among them pays no bonus.
    const std::uint64_t first =
        std::max(wars_seen_, war.events - std::min(war.events, most_news_at_once));
    for (std::uint64_t index = first; index < war.events; ++index) {
        tell(WarSchedule::event(index), news);
    }
    wars_seen_ = war.events;
    return news;
}

// Applies one event to the player as well as reporting it, so it must run once per event. The
// groups it marks in news.changed decide which packets follow. Needs player_ to be set.
void GameSession::tell(WarEvent event, News& news) {
    Player& player = *player_;
    news.changed |= status_group::war;
    switch (event.kind) {
        case WarEventKind::announced:
            news.out.line(ansi::yellow,
                          "A " + std::string(event.war_kind()) + " war is about to begin!");
            break;
        case WarEventKind::begun:
            news.out.line(ansi::red, "WAR HAS BEGUN!");
            player.hunted_by = event.hunter();
            news.out.line(ansi::red, player.hunted_by + " is hunting you!");
            news.changed |= status_group::hunt;
            break;
        case WarEventKind::won:
            news.out.line(ansi::bold_yellow, std::string(event.winner()) + " wins the war!");
            player.hunted_by.clear();
            news.changed |= status_group::hunt;
            // The bonus changes credits, so the character group is marked only for the winning
            // team.
            if (player.team == event.winner()) {
                player.credits += victory_bonus;
                news.out.line(ansi::green, "Your team's victory earns you " +
                                               std::to_string(victory_bonus) + " credits.");
                news.changed |= status_group::character;
            }
            break;
    }
}

std::string GameSession::packets(StatusGroups groups, std::chrono::milliseconds now) const {
    if (!mip_enabled_ || !player_) {
        return {};
    }
    const WarSnapshot war = wars_.at(now);
    return status_packets(*player_, {war.status(), war.duration(now)}, groups);
}

// Needs player_ to be set; callers check that first or have just filled it.
std::string GameSession::prompt() const {
    const Player& p = *player_;
    return "HP: " + std::to_string(p.hp) + "/" + std::to_string(p.max_hp) +
           " SP: " + std::to_string(p.sp) + "/" + std::to_string(p.max_sp) + " > ";
}

}  // namespace practice
