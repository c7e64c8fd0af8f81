// The console as the client writes to it: add_output, add_output_ansi, the
// debug switch, and poll passes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "app/console/console_printers.h"
#include "app/console/console_view.h"
#include "support/client_fixture.h"
#include "support/console_contents.h"
#include "support/qt_printers.h"
#include "support/wait.h"

namespace {

// These tests drive the client through its output calls and process_line, then read the console
// back either as text or by position. Text reaches the scrollback as soon as it is added, while
// the scroll bar catches up at most once a frame. A test that measures the bar after adding text
// therefore calls wait_for_frame first. Reading back goes through shown, which flattens the text
// and its colours into one string to compare.
class Console : public ClientFixture {
  protected:
    ConsoleView* console() const { return find<ConsoleView>("output"); }
    // A tag in angle brackets appears only where the colour changes, so consecutive lines of one
    // colour share a single tag.
    std::string shown() const { return styled_console_text(*console()); }
    void add_lines(int count) {
        for (int i = 0; i < count; ++i) {
            client->add_output("line " + std::to_string(i) + "\n");
        }
        wait_for_frame();
    }
    // The console shows what arrives at most once a frame.
    void wait_for_frame() const {
        // A failed ASSERT returns from this helper only. The calling test carries on and fails
        // again at its own checks.
        ASSERT_TRUE(wait_until([this] { return !console()->frame_pending(); }));
    }
};

TEST_F(Console, AddOutputAppendsTextUnchangedInItsTag) {
    client->add_output("one\n", ColourTag::red);
    // No newline is added between calls: "two" leaves its line open and " three" continues it in
    // another colour.
    client->add_output("two");
    client->add_output(" three\n", ColourTag::debug);
    EXPECT_EQ(shown(), "<red>one\n<white>two<debug> three\n");
}

TEST_F(Console, AnsiLinesAreColouredAndStartWhiteEachCall) {
    client->add_output_ansi("\x1b[1;31mHello\x1b[0m world\n");
    client->add_output_ansi("plain\n");
    // Code 30 is black, which is expected to come out as white. The line joins the white run
    // before it, so no new tag precedes "dark".
    client->add_output_ansi("\x1b[30mdark\x1b[m\n");
    EXPECT_EQ(shown(), "<red>Hello<white> world\nplain\ndark\n");
}

TEST_F(Console, EmptyTextAppendsNothing) {
    client->add_output("");
    client->add_output_ansi("");
    // A colour sequence with no text after it must not open a line or leave an empty run behind.
    client->add_output_ansi("\x1b[31m");
    EXPECT_TRUE(console()->scrollback().empty());
}

TEST_F(Console, AnInnerCrStaysOnItsLineAndIsCopiedBack) {
    client->process_line("a\rb");
    client->add_output("next\n");
    EXPECT_EQ(shown(), "<white>a\rb\nnext\n");
    EXPECT_EQ(console()->scrollback().end_line(), 3u);
    console()->select_all();
    console()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\rb\nnext\n");
}

// Lines as real servers send them, through the line handler.
struct ServerLineCase {
    // Used as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::string> lines;
    std::string shown;
};

class ServerLines : public Console, public testing::WithParamInterface<ServerLineCase> {};

TEST_P(ServerLines, ShowOnlyTextInItsColours) {
    for (const std::string& line : GetParam().lines) {
        client->process_line(line);
    }
    EXPECT_EQ(shown(), GetParam().shown);
}

// Index 34 lies in the 6x6x6 colour cube: 34 - 16 = 18 = 0*36 + 3*6 + 0, and level 3 is 55 + 3*40
// = 175, hence rgb(0,175,0). In the LF CR case the CR stays at the start of "World", but the last
// line, a CR alone, adds nothing to the text.
const ServerLineCase server_lines[] = {
    {"index_34_is_green", {"\x1b[38;5;34mgrass"}, "<rgb(0,175,0)>grass\n"},
    {"24_bit_dark_grey", {"\x1b[38;2;31;31;31mshadow"}, "<rgb(31,31,31)>shadow\n"},
    {"bright_as_table_colours", {"\x1b[1;91mAlarm\x1b[0m!"}, "<red>Alarm<white>!\n"},
    {"lf_cr_line_ends_keep_their_cr_undrawn",
     {"Hello", "\rWorld", "\r"},
     "<white>Hello\n\rWorld\n"},
    {"clear_screen_draws_nothing", {"\x1b[H\x1b[JWelcome"}, "<white>Welcome\n"},
    {"title_draws_nothing", {"\x1b]0;Tressil\aWelcome"}, "<white>Welcome\n"},
    {"lone_packet_marker_shown", {"a\x1b[999zb"}, "<white>a\x1b[999zb\n"},
};

INSTANTIATE_TEST_SUITE_P(Console, ServerLines, testing::ValuesIn(server_lines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, MultiByteTextIsShownAndCopiedAsCharacters) {
    client->process_line("caf\xc3\xa9 \xe2\x82\xac");
    client->process_line("\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90");
    client->process_line("\xc3\xa9");
    const std::string expected =
        "caf\xc3\xa9 \xe2\x82\xac\n\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\n\xc3\xa9\n";
    EXPECT_EQ(shown(), "<white>" + expected);
    console()->select_all();
    console()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(expected));
}

TEST_F(Console, BellsSoundAtMostOnceASecondAndDrawNothing) {
    int rings = 0;
    client->sound_bell = [&rings] { ++rings; };
    // Three bells arrive in two lines. The count of 1 covers both a repeat within a line and one
    // in the next line, and relies on the two calls running within the same second.
    client->process_line("You are hit!\a\a");
    client->process_line("\aAgain!");
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(shown(), "<white>You are hit!\nAgain!\n");
}

TEST_F(Console, TypingIntoTheConsoleHasNoEffect) {
    console()->setFocus();
    QTest::keyClicks(console(), "typed");
    EXPECT_TRUE(console()->scrollback().empty());
    client->add_output("message\n");
    QTest::keyClicks(console(), "typed");
    QTest::keyClick(console(), Qt::Key_Backspace);
    QTest::keyClick(console(), Qt::Key_Delete);
    // Paste is tried as well as typing, since it would reach an editable widget by a separate
    // path.
    QTest::keyClick(console(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), "<white>message\n");
}

TEST_F(Console, DebugBoxTogglesModeWithNotices) {
    auto* box = find<QCheckBox>("debug_check");
    box->click();
    EXPECT_TRUE(client->debug_mode);
    box->click();
    EXPECT_FALSE(client->debug_mode);
    // Both notices carry the debug colour, so one tag covers them. The second is shown although
    // the mode is off by then.
    EXPECT_EQ(shown(),
              "<debug>[Debug mode enabled - MIP data will be shown]\n"
              "[Debug mode disabled]\n");
}

TEST_F(Console, LongSessionsKeepEveryLine) {
    for (int i = 0; i < 5000; ++i) {
        client->add_output_ansi("\x1b[33mline\n");
    }
    EXPECT_EQ(console()->scrollback().end_line(), 5001u);
    EXPECT_EQ(console()->scrollback().dropped_lines(), 0u);
}

TEST_F(Console, EveryAppendShowsTheEnd) {
    add_lines(300);
    EXPECT_FALSE(console()->is_split());
    QScrollBar* bar = console()->verticalScrollBar();
    // Without this check the next one could pass on a console too short to scroll, where value and
    // maximum are both 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect end = console()->reading_area();
    EXPECT_EQ(console()->position_at({5, end.bottom() - 2}).line, 300u)
        << "the last, open line is at the bottom";

    client->add_output_ansi("\x1b[32mmore\n");
    wait_for_frame();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(console()->position_at({5, end.bottom() - 2}).line, 301u);
}

// While the player reads back, an append shows the end in the lower pane
// and leaves the reading pane where it was.
TEST_F(Console, AnAppendWhileReadingBackShowsTheEndBelow) {
    add_lines(300);
    console()->scroll_by_rows(-50);
    ASSERT_TRUE(console()->is_split());
    const RowPosition reading = console()->reading_top();
    client->add_output("newest\n");
    client->add_output_ansi("");
    EXPECT_EQ(console()->reading_top(), reading);
    const QRect end = console()->end_area();
    EXPECT_EQ(console()->position_at({5, end.bottom() - 2}).line, 301u);
}

TEST_F(Console, BatchShowsItsAppendsOnceWhenItCloses) {
    add_lines(300);
    QScrollBar* bar = console()->verticalScrollBar();
    const int maximum = bar->maximum();
    {
        // The batch lasts until the closing brace, where its destructor ends the pass. Inside it
        // the scrollback already holds the new text while the scroll bar still has its old range.
        const ConsoleView::Batch batch(*console());
        client->add_output("first\n");
        client->add_output_ansi("\x1b[31msecond\n");
        EXPECT_TRUE(shown().ends_with("first\n<red>second\n"));
        EXPECT_EQ(bar->maximum(), maximum) << "shown before the pass ended";
    }
    wait_for_frame();
    // The bar counts rows, and both new lines are short enough to take one row each.
    EXPECT_EQ(bar->maximum(), maximum + 2);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The poll opens a batch on every pass, text or not: a pass without text
// must leave the player's place alone.
TEST_F(Console, AnEmptyPassLeavesTheReadingPlace) {
    add_lines(300);
    console()->scroll_by_rows(-50);
    const RowPosition reading = console()->reading_top();
    const int value = console()->verticalScrollBar()->value();
    for (int pass = 0; pass < 3; ++pass) {
        const ConsoleView::Batch batch(*console());
        client->add_output("");
    }
    EXPECT_TRUE(console()->is_split());
    EXPECT_EQ(console()->reading_top(), reading);
    EXPECT_EQ(console()->verticalScrollBar()->value(), value);
}

}  // namespace
