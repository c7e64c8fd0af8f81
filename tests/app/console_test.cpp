// The console as the client writes to it: add_output, add_output_ansi, the
// debug switch, and poll passes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "app/console_printers.h"
#include "app/console_view.h"
#include "support/client_fixture.h"
#include "support/console_contents.h"
#include "support/qt_printers.h"
#include "support/wait.h"

namespace {

class Console : public ClientFixture {
  protected:
    ConsoleView* console() const { return find<ConsoleView>("output"); }
    // The text with a tag such as <red> where the style changes; neighbouring runs in the same
    // style share one tag.
    std::string shown() const { return styled_console_text(*console()); }
    // Appends numbered lines and waits until they are shown, so that scroll bar values and
    // positions can be read straight after.
    void add_lines(int count) {
        for (int i = 0; i < count; ++i) {
            client->add_output("line " + std::to_string(i) + "\n");
        }
        wait_for_frame();
    }
    // The console shows what arrives at most once a frame.
    void wait_for_frame() const {
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(wait_until([this] { return !console()->frame_pending(); }));
    }
};

TEST_F(Console, AddOutputAppendsTextUnchangedInItsTag) {
    client->add_output("one\n", ColourTag::red);
    // Without a tag the text is white, whatever the append before it used.
    client->add_output("two");
    client->add_output(" three\n", ColourTag::debug);
    EXPECT_EQ(shown(), "<red>one\n<white>two<debug> three\n");
}

TEST_F(Console, AnsiLinesAreColouredAndStartWhiteEachCall) {
    client->add_output_ansi("\x1b[1;31mHello\x1b[0m world\n");
    client->add_output_ansi("plain\n");
    // Colour 30 brings no new tag: the word stays in the white of the line before. The "\x1b[m"
    // without a number is kept as text.
    client->add_output_ansi("\x1b[30mdark\x1b[m\n");
    EXPECT_EQ(shown(), "<red>Hello<white> world\nplain\ndark\x1b[m\n");
}

TEST_F(Console, EmptyTextAppendsNothing) {
    client->add_output("");
    client->add_output_ansi("");
    // A colour code alone leaves no text once it is taken out, so it must not create an empty run
    // or line.
    client->add_output_ansi("\x1b[31m");
    EXPECT_TRUE(console()->scrollback().empty());
}

TEST_F(Console, AnInnerCrStaysOnItsLineAndIsCopiedBack) {
    client->process_line("a\rb");
    client->add_output("next\n");
    EXPECT_EQ(shown(), "<white>a\rb\nnext\n");
    // Two lines and the open, empty one after the last newline. A carriage return counted as a
    // line break would make it 4.
    EXPECT_EQ(console()->scrollback().end_line(), 3u);
    console()->select_all();
    console()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\rb\nnext\n");
}

TEST_F(Console, TypingIntoTheConsoleHasNoEffect) {
    console()->setFocus();
    // Typed both into an empty console and after a message, since there is existing text to damage
    // only in the second case.
    QTest::keyClicks(console(), "typed");
    EXPECT_TRUE(console()->scrollback().empty());
    client->add_output("message\n");
    QTest::keyClicks(console(), "typed");
    QTest::keyClick(console(), Qt::Key_Backspace);
    QTest::keyClick(console(), Qt::Key_Delete);
    QTest::keyClick(console(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), "<white>message\n");
}

TEST_F(Console, DebugBoxTogglesModeWithNotices) {
    auto* box = find<QCheckBox>("debug_check");
    box->click();
    EXPECT_TRUE(client->debug_mode);
    box->click();
    EXPECT_FALSE(client->debug_mode);
    // Both notices have the debug style, so the tag stands only before the first.
    EXPECT_EQ(shown(),
              "<debug>[Debug mode enabled - MIP data will be shown]\n"
              "[Debug mode disabled]\n");
}

TEST_F(Console, LongSessionsKeepEveryLine) {
    for (int i = 0; i < 5000; ++i) {
        client->add_output_ansi("\x1b[33mline\n");
    }
    // 5000 finished lines and the open one; together with no dropped lines, this shows that none
    // was discarded.
    EXPECT_EQ(console()->scrollback().end_line(), 5001u);
    EXPECT_EQ(console()->scrollback().dropped_lines(), 0u);
}

TEST_F(Console, EveryAppendShowsTheEnd) {
    add_lines(300);
    EXPECT_FALSE(console()->is_split());
    QScrollBar* bar = console()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect end = console()->reading_area();
    // Lines count from 0, so after 300 finished lines the open one is 300. Two pixels above the
    // bottom edge is still inside the last row.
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
    // Scrolling up from the end is what splits the view into a reading pane and an end pane.
    console()->scroll_by_rows(-50);
    ASSERT_TRUE(console()->is_split());
    const RowPosition reading = console()->reading_top();
    client->add_output("newest\n");
    // An empty append must not move the reading pane either.
    client->add_output_ansi("");
    EXPECT_EQ(console()->reading_top(), reading);
    // While split, the newest text is in this lower area and no longer at the bottom of the
    // reading pane.
    const QRect end = console()->end_area();
    EXPECT_EQ(console()->position_at({5, end.bottom() - 2}).line, 301u);
}

TEST_F(Console, BatchShowsItsAppendsOnceWhenItCloses) {
    add_lines(300);
    QScrollBar* bar = console()->verticalScrollBar();
    const int maximum = bar->maximum();
    {
        const ConsoleView::Batch batch(*console());
        client->add_output("first\n");
        client->add_output_ansi("\x1b[31msecond\n");
        // The text is in the scrollback at once; only showing it waits for the batch to close, as
        // the unchanged scroll bar confirms.
        EXPECT_TRUE(shown().ends_with("first\n<red>second\n"));
        EXPECT_EQ(bar->maximum(), maximum) << "shown before the pass ended";
    }
    // Closing the batch does not show the text by itself at once, so the frame has to be awaited
    // before the bar is read.
    wait_for_frame();
    // The bar counts rows, and each of the two short lines adds one.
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
        // Closes at the end of each turn of the loop, so three separate empty passes run.
        const ConsoleView::Batch batch(*console());
        client->add_output("");
    }
    EXPECT_TRUE(console()->is_split());
    EXPECT_EQ(console()->reading_top(), reading);
    // The scroll bar is checked besides the reading position, as either could move without the
    // other.
    EXPECT_EQ(console()->verticalScrollBar()->value(), value);
}

}  // namespace
