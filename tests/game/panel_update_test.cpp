/*
 * Drives a client through packets, prompts and game lines, then reads back the labels, bars and
 * timer. The bar tests compare the two update paths, one reading the player record and the other
 * given the numbers. The war tests move the fixture's now by hand and count clock_reads: a start
 * line stores the start time and arms war_tick, and each update shows the elapsed time and aims
 * the next tick. The list and setting tests fill the record first and then call the matching
 * update.
 */
#include <gtest/gtest.h>

#include "game_client_fixture.h"

namespace {

struct BarsCase {
    const char* name;
    std::int64_t hp, max_hp, sp, max_sp;
    const char* hp_text;
    double hp_percent;
    const char* sp_text;
    double sp_percent;
};

// update_hp_sp_display shows the record after a packet; update_hp_sp shows a
// prompt's numbers. They differ only for a maximum of 0 or less.
class PacketBars : public GameClientFixture, public testing::WithParamInterface<BarsCase> {};
// WithParamInterface is added beside the fixture because TestWithParam would bring in a second
// testing::Test base.
class PromptBars : public GameClientFixture, public testing::WithParamInterface<BarsCase> {};

TEST_P(PacketBars, FromTheRecord) {
    const BarsCase& c = GetParam();
    client->player_state.hp = c.hp;
    client->player_state.max_hp = c.max_hp;
    client->player_state.sp = c.sp;
    client->player_state.max_sp = c.max_sp;
    client->update_hp_sp_display();
    EXPECT_EQ(text_of("hp_text"), c.hp_text);
    EXPECT_EQ(text_of("sp_text"), c.sp_text);
    EXPECT_DOUBLE_EQ(percent_of("hp_bar"), c.hp_percent);
    EXPECT_DOUBLE_EQ(percent_of("sp_bar"), c.sp_percent);
    EXPECT_EQ(client->player_state.max_hp, c.max_hp) << "the record keeps what it holds";
}

// In the last case both maxima are replaced by 1 for display only, so -2 of -1 reads "-2/1" and
// -200 percent while the record still holds -1.
const BarsCase packet_bars[] = {
    {"fractions", 37, 50, 12, 40, "37/50", 74.0, "12/40", 30.0},
    {"above_maximum", 150, 100, 0, 7, "150/100", 150.0, "0/7", 0.0},
    {"zero_maximum_counts_as_one", 5, 0, -2, -1, "5/1", 500.0, "-2/1", -200.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PacketBars, testing::ValuesIn(packet_bars),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the packet path, this one is also expected to write the four numbers into the record,
// with a maximum of 0 or less stored as it came.
TEST_P(PromptBars, FromThePromptsNumbers) {
    const BarsCase& c = GetParam();
    client->update_hp_sp(c.hp, c.max_hp, c.sp, c.max_sp);
    EXPECT_EQ(text_of("hp_text"), c.hp_text);
    EXPECT_EQ(text_of("sp_text"), c.sp_text);
    EXPECT_DOUBLE_EQ(percent_of("hp_bar"), c.hp_percent);
    EXPECT_DOUBLE_EQ(percent_of("sp_bar"), c.sp_percent);
    EXPECT_EQ(client->player_state.hp, c.hp);
    EXPECT_EQ(client->player_state.max_hp, c.max_hp);
    EXPECT_EQ(client->player_state.sp, c.sp);
    EXPECT_EQ(client->player_state.max_sp, c.max_sp);
}

// A maximum of 0 or less has no meaningful percentage, so the bar is expected empty while the text
// still shows the numbers as received.
const BarsCase prompt_bars[] = {
    {"fractions", 37, 50, 12, 40, "37/50", 74.0, "12/40", 30.0},
    {"zero_maximum_shown_and_bar_empty", 5, 0, 3, -1, "5/0", 0.0, "3/-1", 0.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PromptBars, testing::ValuesIn(prompt_bars),
                         [](const auto& info) { return std::string(info.param.name); });

using Bars = GameClientFixture;

// The text and percentage may go past 100, but the widget's own value has to stop at its maximum:
// 150 of 100 draws a full bar.
TEST_F(Bars, FullForValuesAboveTheMaximum) {
    client->update_hp_sp(150, 100, 0, 1);
    const auto* bar = find<PercentBar>("hp_bar");
    EXPECT_EQ(bar->value(), bar->maximum());
}

using WarClock = GameClientFixture;

TEST_F(WarClock, ShowsMinutesAndSecondsSinceTheStart) {
    client->process_line("A team war is about to begin!");
    EXPECT_EQ(text_of("war_label"), "Status: Active");
    EXPECT_EQ(text_of("war_timer"), "Duration: 0:00");
    // The first element fixes the pair type for the whole list, which is why the others can be
    // plain braces.
    for (const auto& [elapsed, text] : {std::pair{7.0, "Duration: 0:07"},
                                        {125.7, "Duration: 2:05"},
                                        {3600.0, "Duration: 60:00"}}) {
        // Set from the stored start and not added to the previous step, so the elapsed times do
        // not pile up. The start line must have been processed before this, or the optional would
        // be empty.
        now = *client->player_state.war_start_time + elapsed;
        client->update_war_timer();
        EXPECT_EQ(text_of("war_timer"), text);
    }
}

// A start line during a running war replaces the start time with the current now, so 1:30 falls
// back to 0:00 at once, without waiting for a tick.
TEST_F(WarClock, RepeatedStartRestartsAtZero) {
    client->process_line("WAR HAS BEGUN!");
    now += 90;
    client->update_war_timer();
    EXPECT_EQ(text_of("war_timer"), "Duration: 1:30");
    client->process_line("WAR HAS BEGUN!");
    EXPECT_EQ(text_of("war_timer"), "Duration: 0:00");
    EXPECT_EQ(client->player_state.war_start_time, now);
}

// An end line clears the start time and the duration text, whereas an end by packet leaves the
// last duration on screen.
TEST_F(WarClock, EndOfWarEmptiesTheDuration) {
    client->process_line("WAR HAS BEGUN!");
    client->process_line("Red wins the war!");
    EXPECT_EQ(text_of("war_label"), "Status: Peace");
    EXPECT_EQ(text_of("war_timer"), "");
    EXPECT_FALSE(client->player_state.war_start_time.has_value());
}

// The start is reported before the end when one line holds both, and findings are applied in that
// order, so the end decides the final state.
TEST_F(WarClock, ALineWithBothAnnouncementsEndsInPeace) {
    client->process_line("WAR HAS BEGUN! The war is over!");
    EXPECT_EQ(text_of("war_label"), "Status: Peace");
    EXPECT_EQ(text_of("war_timer"), "");
}

// Elapsed time is -30 here; the text is held at zero and shows no negative duration.
TEST_F(WarClock, ClockSetBackShowsZero) {
    client->process_line("WAR HAS BEGUN!");
    now -= 30;
    client->update_war_timer();
    EXPECT_EQ(text_of("war_timer"), "Duration: 0:00");
}

// The packet changes the label but sets no start time. The timer update has to return before it
// asks for the time, which the count of 0 clock reads shows.
TEST_F(WarClock, PacketStatusStartsNoClock) {
    send_packet("WARSTATUS:Active");
    EXPECT_EQ(text_of("war_label"), "Status: Active");
    EXPECT_EQ(text_of("war_timer"), "");
    client->update_war_timer();
    EXPECT_EQ(text_of("war_timer"), "") << "no start time, so the tick does nothing";
    EXPECT_EQ(clock_reads, 0);
}

// The one test that waits for the real one-second tick.
TEST_F(WarClock, TicksEverySecondUntilThePacketEndsTheWar) {
    client->process_line("WAR HAS BEGUN!");
    // The real timer only triggers the refresh; the time shown comes from now. Jumping 7 seconds
    // therefore makes the first tick show 0:07 after about one real second.
    now += 7;
    EXPECT_TRUE(wait_until([&] { return text_of("war_timer") == "Duration: 0:07"; }));
    now += 1;
    EXPECT_TRUE(wait_until([&] { return text_of("war_timer") == "Duration: 0:08"; }));

    send_packet("WARSTATUS:Peace");
    // Taken after the packet and before now moves by 60. A tick that still updated would raise
    // this count and show 1:08.
    const int reads = clock_reads;
    now += 60;
    // The packet does not stop the timer itself. The tick already waiting finds the war ended and
    // does not arm another.
    ASSERT_TRUE(client->war_tick->isActive());
    EXPECT_TRUE(wait_until([&] { return !client->war_tick->isActive(); }))
        << "the chain ends at the next tick";
    EXPECT_EQ(text_of("war_timer"), "Duration: 0:08") << "the last duration stays on screen";
    EXPECT_EQ(clock_reads, reads) << "the ending tick reads no clock";
}

// Restarts must re-arm the same timer. If each start left a tick of its own, fifty clock reads
// would arrive within the second.
TEST_F(WarClock, RestartsLeaveOneTickWaiting) {
    for (int i = 0; i < 50; ++i) {
        client->process_line("WAR HAS BEGUN!");
    }
    // Counted after the restarts, so that reads made by the start lines themselves do not matter.
    // The look at 1500 ms falls between the first tick at 1000 and the second at 2000.
    const int reads = clock_reads;
    int reads_by_then = 0;
    // Every tick armed by the restarts is due within the second; the next
    // of the chain only a second after the first.
    look_at(std::chrono::milliseconds(1500), [&] { reads_by_then = clock_reads; });
    EXPECT_EQ(reads_by_then, reads + 1);
}

// Each tick is aimed at the next whole second since the start, and a
// restart aims the one tick anew, so the clock never lags its start.
TEST_F(WarClock, TicksKeepTheStartsPhaseAcrossARestart) {
    client->process_line("WAR HAS BEGUN!");
    EXPECT_EQ(client->war_tick->interval(), 1000);
    // A quarter second into second 90, so 750 ms remain until 91.
    now += 90.25;
    client->update_war_timer();
    EXPECT_EQ(text_of("war_timer"), "Duration: 1:30");
    EXPECT_EQ(client->war_tick->interval(), 750);

    client->process_line("WAR HAS BEGUN!");
    EXPECT_EQ(text_of("war_timer"), "Duration: 0:00");
    EXPECT_TRUE(client->war_tick->isActive());
    EXPECT_EQ(client->war_tick->interval(), 1000) << "the new start's phase, not the old tick's";
}

using PanelLists = GameClientFixture;

// One update rewrites both labels, and each side falls back to Nobody on its own: first hunted_by
// is empty, then hunting.
TEST_F(PanelLists, HuntingNamesOrNobody) {
    client->player_state.hunting = {"Bob", "Eve"};
    client->update_hunting();
    EXPECT_EQ(text_of("hunt_label"), "Hunting: Bob, Eve");
    EXPECT_EQ(text_of("hunted_label"), "Hunted by: Nobody");
    client->player_state.hunting.clear();
    client->player_state.hunted_by = {"Rook"};
    client->update_hunting();
    EXPECT_EQ(text_of("hunt_label"), "Hunting: Nobody");
    EXPECT_EQ(text_of("hunted_label"), "Hunted by: Rook");
}

// Starts with all three switches on and then turns one off, so the label must be rewritten in both
// directions.
TEST_F(PanelLists, SettingsOnAndOff) {
    client->player_state.autoheal = true;
    client->player_state.brief = true;
    client->player_state.combat_brief = true;
    client->update_settings_display();
    EXPECT_EQ(text_of("autoheal_label"), "Autoheal: ON");
    EXPECT_EQ(text_of("brief_label"), "Brief: ON");
    EXPECT_EQ(text_of("combat_brief_label"), "Combat Brief: ON");
    client->player_state.brief = false;
    client->update_settings_display();
    EXPECT_EQ(text_of("brief_label"), "Brief: OFF");
}

}  // namespace
