/*
 * Drives game sessions as a server would, one line or one tick at a time, and reads the replies as
 * the client does: lines to recognise, packets to parse and a prompt at the end. Time is a number
 * that the test sets, so wars come due without any waiting. A session goes from the greeting to a
 * name and then to commands, and packets begin only after both the identification and mip_enable.
 * What outlives a session is the roster, which remembers who has logged in before.
 */
#include "practice_server/game_session.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/practice_text.h"

namespace practice {

namespace {

using namespace std::chrono_literals;
using practice_text::clean;
using practice_text::has_login_line;
using practice_text::lines;
using practice_text::packet_fields;
using practice_text::packet_start;
using practice_text::packets;
using practice_text::tail;

// The line by which a client names itself. Alone it gets no answer and starts no packets; it only
// makes a later mip_enable acceptable.
const std::string identification = "\x1b[997mMIP_CLIENT\x1b[996m";
// Used with FullMatch, so the prompt may have nothing before it and must end with its blank.
const RE2 whole_prompt(R"(HP: \d+/\d+ SP: \d+/\d+ > )");

// Every key the client reads from packets but WARDURATION, which is sent only
// while a war is on.
const char* const all_keys[] = {"HP",          "MAXHP",         "SP",
                                "MAXSP",       "CLASS",         "TEAM",
                                "LEVEL",       "CREDITS",       "KILLS",
                                "DEATHS",      "AREA",          "ROOM",
                                "WARSTATUS",   "HUNTING",       "HUNTEDBY",
                                "HEALS",       "HEALAMOUNT",    "WANDS",
                                "WANDCHARGES", "TELEPORTS",     "TELEPORTCHARGES",
                                "POISONGLOBS", "POISONCHARGES", "AUTOHEAL",
                                "BRIEF",       "COMBATBRIEF"};

// A session with wars far away unless a test brings them closer; `send`
// answers one line as the server would at time `now`.
class Session : public testing::Test {
  protected:
    // An hour keeps ordinary tests free of war news, because their clock stays at 0; WarSession
    // passes a short period instead.
    explicit Session(std::chrono::milliseconds war_period = 1h)
        : session(WarSchedule{war_period}, roster) {}

    // Hands over `now` as it stands and never advances it. A test that wants time to pass sets
    // `now` first or uses WarSession's at().
    Reply reply_to(std::string_view line) { return session.handle({std::string(line)}, now); }
    std::string send(std::string_view line) { return reply_to(line).text; }
    // Drops the greeting and returns only the answer to the name, which holds the login line, the
    // room and the prompt.
    std::string log_in(std::string_view name = "Rook") {
        session.greeting();
        return send(name);
    }
    // Both lines are needed, in this order. Only the answer to the second is returned, since the
    // first gets none.
    std::string enable_mip() {
        send(identification);
        return send("mip_enable");
    }

    // Declared before `session`, which is given it on construction: members are built in this
    // order and destroyed in reverse, so the roster is there for the session's whole life.
    Roster roster;
    GameSession session;
    std::chrono::milliseconds now{0};
};

// The client's recogniser `pattern` on the clean text of each line: the first
// group of the first line that matches, or "(no match)".
std::string recognised(std::string_view text, const RE2& pattern) {
    // Stays empty when the line matches through an alternative without a group: for "WAR HAS
    // BEGUN!|A (.+) war is about to begin!" the first half gives "" and the second the kind of
    // war.
    std::string group;
    for (const std::string& line : lines(text)) {
        if (RE2::PartialMatch(clean(line), pattern, &group)) {
            return group;
        }
    }
    return "(no match)";
}

// The room the client reads from "You are in:" lines.
std::string room_seen(std::string_view text) {
    // Each later line overwrites this, so the last room named wins, as it must when a reply names
    // more than one.
    std::string room = "(none)";
    for (const std::string& line : lines(text)) {
        const std::string plain = clean(line);
        const auto at = plain.rfind("You are in:");
        if (at != std::string::npos) {
            // 11 is the length of "You are in:"; the blanks after it go in the next step.
            room = plain.substr(at + 11);
            room.erase(0, room.find_first_not_of(' '));
        }
    }
    return room;
}

// The greeting must not look like a login, or the client would take the player to be in the game
// before a name is given.
TEST_F(Session, GreetsWithANamePromptWithoutLineEndAndNoLoginPhrase) {
    const std::string greeting = session.greeting();
    EXPECT_EQ(tail(greeting), "By what name are you known? > ");
    EXPECT_FALSE(has_login_line(greeting));
    EXPECT_FALSE(session.player().has_value());
}

TEST_F(Session, NameLogsInWithALineTheClientRecognisesThenAPrompt) {
    // Typed in odd letter case on purpose: the session stores the name as "Rook", and the roster's
    // rows below rely on that form.
    const std::string reply = log_in("rOOK");
    ASSERT_TRUE(session.player().has_value());
    EXPECT_EQ(session.player()->name, "Rook");
    EXPECT_TRUE(has_login_line(reply));
    EXPECT_EQ(room_seen(reply), "Town Square");
    EXPECT_EQ(tail(reply), "HP: 60/60 SP: 40/40 > ");
    EXPECT_EQ(reply.find(packet_start), std::string::npos);
}

// Asked for, a password follows the name with the echo turned off, so a
// client hides what is typed; the echo comes back before the game's text.
TEST_F(Session, PasswordIsAskedWithTheEchoOffWhenAsked) {
    // Asking for a password is chosen on construction, so this test needs a session of its own.
    GameSession guarded(WarSchedule{1h}, roster, true);
    guarded.greeting();
    // The three bytes are telnet's IAC WILL ECHO: the server claims the echoing, so the client
    // stops showing what is typed.
    EXPECT_EQ(guarded.handle({"Rook"}, now).text, "Password: \xff\xfb\x01");
    EXPECT_FALSE(guarded.player().has_value());
    // The echo is already off, so the repeated question comes without the telnet bytes.
    EXPECT_EQ(guarded.handle({""}, now).text, "Password: ") << "an empty answer asks again";
    const std::string reply = guarded.handle({"Secretpw1"}, now).text;
    // IAC WONT ECHO gives the echo back, and the line end puts the game's text below the password
    // prompt.
    EXPECT_TRUE(reply.starts_with("\xff\xfc\x01\r\n")) << reply;
    ASSERT_TRUE(guarded.player().has_value());
    EXPECT_EQ(guarded.player()->name, "Rook");
    EXPECT_TRUE(has_login_line(reply));
    EXPECT_EQ(tail(reply), "HP: 60/60 SP: 40/40 > ");
}

// Logins one after another, each by a session of its own on one server.
struct Logins {
    const char* label;
    std::vector<const char*> typed;
    // Read with the same index as `typed`, so both lists must have the same length.
    std::vector<bool> welcomed_back;  // per login: a return, or else a first login
};

// GoogleTest finds this through the namespace of Logins, so a failure shows the label and not the
// struct's bytes.
void PrintTo(const Logins& logins, std::ostream* os) {
    *os << logins.label;
}

class ServerRoster : public Session, public testing::WithParamInterface<Logins> {};

TEST_P(ServerRoster, GreetsAFirstLoginAsNewAndAReturnAsAReturn) {
    for (std::size_t i = 0; i < GetParam().typed.size(); ++i) {
        // A fresh session for each login, all on the fixture's roster, so a "Welcome back" can
        // only come from what the roster remembers.
        GameSession next(WarSchedule{1h}, roster);
        next.greeting();
        const std::string reply = next.handle({GetParam().typed[i]}, now).text;
        // ASSERT and not EXPECT, because the name is read through the optional below.
        ASSERT_TRUE(next.player().has_value()) << i;
        EXPECT_TRUE(has_login_line(reply)) << i << ": the client must see the login";
        if (GetParam().welcomed_back[i]) {
            EXPECT_NE(reply.find("Welcome back, " + next.player()->name + "!"), std::string::npos)
                << i;
        } else {
            EXPECT_EQ(reply.find("Welcome back"), std::string::npos) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ServerRoster,
    testing::Values(Logins{"first_login", {"Rook"}, {false}},
                    Logins{"return", {"Rook", "Rook"}, {false, true}},
                    Logins{"return_in_other_letter_case", {"rook", "ROOK"}, {false, true}},
                    Logins{"other_names_are_new", {"Rook", "Bob", "Rook"}, {false, false, true}}),
    [](const auto& info) { return std::string(info.param.label); });

// Eight threads ask for the same three names, 24 calls in all, and exactly three may be told that
// they are first. That holds only if the roster looks a name up and records it in one step.
TEST(Roster, OneFirstLoginPerNameWhenSessionsLogInAtOnce) {
    Roster roster;
    std::atomic<int> first_logins{0};
    constexpr int session_count = 8;
    std::vector<std::thread> sessions;
    sessions.reserve(session_count);
    for (int i = 0; i < session_count; ++i) {
        // Captures the roster and the counter by reference, which is sound because all threads are
        // joined before either goes out of scope.
        sessions.emplace_back([&] {
            for (const char* name : {"Rook", "Bob", "Vex"}) {
                if (roster.first_login(name)) {
                    ++first_logins;
                }
            }
        });
    }
    for (std::thread& session : sessions) {
        session.join();
    }
    // Read after the joins, when no thread can still add to it.
    EXPECT_EQ(first_logins.load(), 3);
}

struct BadName {
    const char* label;
    const char* typed;
};

class RefusedName : public Session, public testing::WithParamInterface<BadName> {};

TEST_P(RefusedName, AsksAgainAndThenAcceptsAGoodOne) {
    session.greeting();
    const std::string reply = send(GetParam().typed);
    EXPECT_FALSE(session.player().has_value());
    EXPECT_EQ(tail(reply), "By what name are you known? > ");
    EXPECT_FALSE(has_login_line(reply));
    // No second greeting is needed: after a refusal the session is still waiting for a name.
    send("Rook");
    EXPECT_TRUE(session.player().has_value());
}

// The last row shows that mip_enable has no special meaning until the client has identified
// itself: it is taken as a name and refused like one.
INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         testing::Values(BadName{"empty", ""}, BadName{"blanks", "   "},
                                         BadName{"one_letter", "R"}, BadName{"digits", "r2d2"},
                                         BadName{"seventeen_letters", "Abcdefghijklmnopq"},
                                         BadName{"two_words", "Rook Smith"},
                                         BadName{"colour_code", "\x1b[31mRook"},
                                         BadName{"enable_before_identification", "mip_enable"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Session, SendsNoPacketsUntilIdentifiedAndEnabled) {
    log_in();
    EXPECT_EQ(send("look").find(packet_start), std::string::npos);

    // Tried before the identification, so it must be refused. The steps of this test are in order:
    // neither mip_enable too early nor the identification alone may start packets.
    const std::string refused = send("mip_enable");
    EXPECT_EQ(refused.find(packet_start), std::string::npos);
    EXPECT_FALSE(session.mip_enabled());

    const Reply identified = reply_to(identification);
    EXPECT_EQ(identified.text, "") << "the identification itself gets no answer";
    EXPECT_FALSE(identified.close);
    EXPECT_EQ(send("score").find(packet_start), std::string::npos);

    const std::string enabled = send("mip_enable");
    EXPECT_TRUE(session.mip_enabled());
    EXPECT_FALSE(packets(enabled).empty());
    EXPECT_EQ(tail(enabled), "") << "protocol lines get no prompt";
}

TEST_F(Session, EnablingSendsEveryKeyEachPacketOnALineOfItsOwn) {
    log_in();
    const std::string reply = enable_mip();
    const auto fields = packet_fields(reply);
    for (const char* key : all_keys) {
        EXPECT_TRUE(fields.contains(key)) << key;
    }
    EXPECT_EQ(fields.at("ROOM"), "Town Square");
    EXPECT_EQ(fields.at("AREA"), "Citadel");
    EXPECT_EQ(fields.at("HUNTING"), "Nobody");
    EXPECT_EQ(fields.at("WARSTATUS"), "Peace");
    EXPECT_EQ(fields.at("TEAM"), session.player()->team);
    // Counts packet starts wherever they stand in the reply. If one were stuck behind other text
    // and not read as a packet, this number would differ from the number of packets parsed.
    std::size_t markers = 0;
    for (auto at = reply.find(packet_start); at != std::string::npos;
         at = reply.find(packet_start, at + 1)) {
        ++markers;
    }
    EXPECT_EQ(packets(reply).size(), markers);
}

TEST_F(Session, IdentifiedBeforeLoginGetsEveryKeyAtLogin) {
    session.greeting();
    EXPECT_EQ(send(identification), "");
    // The request is remembered though it gets no answer, which is why the login below already
    // carries packets.
    EXPECT_EQ(send("mip_enable"), "") << "nothing to report before there is a player";
    const std::string reply = send("Rook");
    EXPECT_TRUE(has_login_line(reply));
    // The exact number also rules out a key that is not in the list, WARDURATION among them, as
    // there is no war at time 0.
    EXPECT_EQ(packet_fields(reply).size(), std::size(all_keys));
}

TEST_F(Session, OnceEnabledEveryCommandReportsHpAndSpBeforeItsPrompt) {
    log_in();
    enable_mip();
    const std::string reply = send("look");
    const auto fields = packet_fields(reply);
    EXPECT_EQ(fields.at("HP"), "60");
    EXPECT_EQ(fields.at("MAXSP"), "40");
    EXPECT_EQ(tail(reply), "HP: 60/60 SP: 40/40 > ");
}

class EveryCommand : public Session, public testing::WithParamInterface<const char*> {};

TEST_P(EveryCommand, EndsWithAPromptTheClientReads) {
    log_in();
    // Takes what stands after the last line end, so a command that closed its prompt with a line
    // end would fail here.
    const std::string prompt = tail(send(GetParam()));
    EXPECT_TRUE(RE2::FullMatch(prompt, whole_prompt)) << prompt;
    EXPECT_TRUE(RE2::PartialMatch(prompt, practice_text::prompt_pattern()));
}

// Besides real commands, the list has an unknown word, an empty line and a bare colour code: each
// still needs a prompt, or the client would keep showing old HP and SP.
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand,
                         testing::Values("look", "score", "hunt", "n", "fight", "help", "rest",
                                         "autoheal", "heal", "xyzzy", "", "\x1b[31m", "LOOK"));

TEST_F(Session, ScoreLinesFeedEveryScoreRecogniser) {
    log_in();
    const std::string reply = send("score");
    const Player& player = *session.player();
    EXPECT_EQ(recognised(reply, RE2(R"(Class:\s*(\w+))")), player.player_class);
    // The level stands in brackets, as "(1)", and the pattern does not match without them.
    EXPECT_EQ(recognised(reply, RE2(R"(Level:\s*\((\d+)\))")), "1");
    EXPECT_EQ(recognised(reply, RE2(R"(Credits:\s*(\d+))")), "100");
    EXPECT_EQ(recognised(reply, RE2(R"(Kills:\s*(\d+))")), "0");
    EXPECT_EQ(recognised(reply, RE2(R"(Deaths:\s*(\d+))")), "0");
    EXPECT_EQ(recognised(reply, RE2(R"(Team:\s*(\w+))")), player.team);
}

TEST_F(Session, LookShowsTheRoomAsTheClientReadsIt) {
    log_in();
    EXPECT_EQ(room_seen(send("look")), "Town Square");
    send("s");
    EXPECT_EQ(room_seen(send("l")), "Arena Gate");
}

struct HuntStep {
    const char* command;
    const char* hunt;
    const char* hunted;
};

TEST_F(Session, HuntLinesReportWhomThePlayerHuntsAndWhoHuntsThePlayer) {
    log_in();
    enable_mip();
    // The groups keep the blanks around the names: "Hunt: Vex Hunted: none" gives " Vex " and "
    // none", hence the blanks in the comparisons below.
    const RE2 hunting(R"(Hunt:(.+)Hunted:(.+))");
    // One session runs all the steps, so their order matters: an unknown name leaves the hunt for
    // Vex standing, and only "hunt stop" ends it.
    const HuntStep steps[] = {
        {"hunt", "none", "none"},
        {"hunt vex", "Vex", "none"},
        {"hunt nobody-here", "Vex", "none"},
        {"hunt stop", "none", "none"},
    };
    for (const HuntStep& step : steps) {
        const std::string reply = send(step.command);
        std::string hunt;
        std::string hunted;
        bool matched = false;
        for (const std::string& line : lines(reply)) {
            // Once `matched` is true the || skips the match, so a later line cannot overwrite the
            // names found.
            matched = matched || RE2::PartialMatch(clean(line), hunting, &hunt, &hunted);
        }
        ASSERT_TRUE(matched) << step.command;
        EXPECT_EQ(hunt, std::string(" ") + step.hunt + " ") << step.command;
        EXPECT_EQ(hunted, std::string(" ") + step.hunted) << step.command;
    }
    EXPECT_EQ(packet_fields(send("hunt Moira")).at("HUNTING"), "Moira");
}

TEST_F(Session, QuitSaysGoodbyeWithoutAPromptAndCloses) {
    log_in();
    const Reply reply = reply_to("quit");
    // The reply only asks for the close; the goodbye travels in the same reply, so it has to be
    // sent first.
    EXPECT_TRUE(reply.close);
    EXPECT_NE(clean(reply.text).find("Goodbye, Rook."), std::string::npos);
    EXPECT_EQ(tail(reply.text), "");
}

TEST_F(Session, ALineTooLongIsRefusedAndTheGameGoesOn) {
    session.greeting();
    // The second field marks a line that was too long. Its text is empty here, so the refusal has
    // to come from the mark; an empty name would just be asked for again.
    const Reply before_login = session.handle({"", true}, now);
    EXPECT_NE(before_login.text.find("That line is too long."), std::string::npos);
    EXPECT_EQ(tail(before_login.text), "By what name are you known? > ");
    log_in();
    const Reply playing = session.handle({"", true}, now);
    EXPECT_FALSE(playing.close);
    EXPECT_TRUE(RE2::FullMatch(tail(playing.text), whole_prompt));
}

// Wars every ten seconds: announced at 5 s, begun at 6 s, won at 10 s.
class WarSession : public Session {
  protected:
    WarSession() : Session(10s) {}

    // Moves `now` along with the tick, so a command sent afterwards happens at the same time and
    // not back at 0.
    std::string at(std::chrono::milliseconds time) {
        now = time;
        return session.tick(time);
    }
};

TEST_F(WarSession, AnnouncesEachStageOnceWithTheClientsWords) {
    log_in();
    const RE2 war_start(R"(WAR HAS BEGUN!|A (.+) war is about to begin!)");
    const RE2 war_end(R"(The war is over!|(.+) wins the war!)");

    // One millisecond before the announcement is due, to pin its time from below.
    EXPECT_EQ(at(4999ms), "");
    const std::string announced = at(5000ms);
    // "team" is the group from "A team war is about to begin!", so this also proves which half of
    // the pattern matched.
    EXPECT_EQ(recognised(announced, war_start), "team");
    EXPECT_TRUE(announced.starts_with("\r\n")) << "news starts below the last prompt";
    EXPECT_TRUE(RE2::FullMatch(tail(announced), whole_prompt));
    EXPECT_EQ(at(5500ms), "");

    const std::string begun = at(6000ms);
    // Searched for directly, because this half of war_start has no group and recognised() would
    // return an empty string.
    EXPECT_NE(clean(begun).find("WAR HAS BEGUN!"), std::string::npos);
    EXPECT_EQ(session.player()->hunted_by, "Vex");

    const std::string won = at(10000ms);
    EXPECT_EQ(recognised(won, war_end), "Red");
    EXPECT_EQ(session.player()->hunted_by, "");
    EXPECT_EQ(won.find(packet_start), std::string::npos) << "no packets without MIP";
}

TEST_F(WarSession, ReportsTheWarInPacketsOnceEnabled) {
    log_in();
    enable_mip();
    // The status turns Active with the announcement at 5 s, a second before the war begins.
    EXPECT_EQ(packet_fields(at(5000ms)).at("WARSTATUS"), "Active");
    const auto begun = packet_fields(at(6000ms));
    EXPECT_EQ(begun.at("WARDURATION"), "0:00");
    EXPECT_EQ(begun.at("HUNTEDBY"), "Vex");
    now = 8500ms;
    EXPECT_EQ(packet_fields(send("look")).count("WARSTATUS"), 0U)
        << "a command sends the war only when it changed";
    now = 8500ms;
    // Enabling again sends every key, changed or not. The war began at 6 s, so 2.5 s have passed
    // and are shown as 0:02, rounded down.
    EXPECT_EQ(packet_fields(enable_mip()).at("WARDURATION"), "0:02");
    const auto won = packet_fields(at(10000ms));
    EXPECT_EQ(won.at("WARSTATUS"), "Peace");
    // The duration is left out in peace, not sent as zero.
    EXPECT_EQ(won.count("WARDURATION"), 0U);
    EXPECT_EQ(won.at("HUNTEDBY"), "Nobody");
}

TEST_F(WarSession, NewsGoesBeforeTheAnswerToACommand) {
    log_in();
    // No tick comes first, so the command itself has to notice that the announcement at 5 s is
    // due. The tick at 5.3 s then finds it already told.
    now = 5200ms;
    const std::string reply = clean(send("look"));
    const auto news = reply.find("war is about to begin!");
    ASSERT_NE(news, std::string::npos);
    EXPECT_LT(news, reply.find("You are in:"));
    EXPECT_EQ(at(5300ms), "") << "told once";
}

struct Winner {
    // The name decides the team here, which is how one table covers a winner and a loser.
    const char* name;  // Rook plays for Red, the first war's winner; Bob for Green
    int bonus;
};

class WarBonus : public WarSession, public testing::WithParamInterface<Winner> {};

TEST_P(WarBonus, PaysOnlyThePlayersOfTheWinningTeam) {
    log_in(GetParam().name);
    const int credits = session.player()->credits;
    // Jumps from 0 straight to the end of the first war; the bonus is paid although no tick fell
    // on the stages between.
    at(10000ms);
    EXPECT_EQ(session.player()->credits, credits + GetParam().bonus);
}

INSTANTIATE_TEST_SUITE_P(Teams, WarBonus, testing::Values(Winner{"Rook", 50}, Winner{"Bob", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WarSession, LoggingInMidWarRepeatsNoNewsButKnowsTheHunter) {
    // Between the start at 6 s and the end at 10 s. The news of the start is over, but its effect,
    // being hunted by Vex, still has to reach the new player.
    now = 7000ms;
    const std::string reply = log_in();
    EXPECT_EQ(clean(reply).find("WAR HAS BEGUN!"), std::string::npos);
    EXPECT_EQ(session.player()->hunted_by, "Vex");
    EXPECT_EQ(at(7100ms), "");
}

std::size_t count(std::string_view text, std::string_view needle) {
    std::size_t found = 0;
    for (auto at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + 1)) {
        ++found;
    }
    return found;
}

TEST_F(WarSession, NothingIsToldBeforeLoginAndOnlyTheLatestNewsAfterALongGap) {
    session.greeting();
    // News due before the login is dropped, not saved up, so the login at 5 s begins with nothing
    // waiting.
    EXPECT_EQ(at(5000ms), "");
    log_in();
    // Sixteen events later: the fifth war's end, then the sixth's start.
    const std::string reply = clean(at(56000ms));
    // From 6 s on there are two events left of the first war, three for each of the next four and
    // two of the sixth: 2 + 12 + 2 = 16. Only the end at 50 s, the announcement at 55 s and the
    // start at 56 s are told, so each phrase comes once.
    EXPECT_EQ(count(reply, "wins the war!"), 1U);
    EXPECT_EQ(count(reply, "war is about to begin!"), 1U);
    EXPECT_EQ(count(reply, "WAR HAS BEGUN!"), 1U);
    // The news keeps the order of events: the old war ends before the new one starts.
    EXPECT_LT(reply.find("wins the war!"), reply.find("WAR HAS BEGUN!"));
}

}  // namespace

}  // namespace practice
