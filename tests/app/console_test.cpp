#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "app/console_view.h"
#include "support/client_fixture.h"
#include "support/console_contents.h"
#include "support/qt_printers.h"

namespace {

class Console : public ClientFixture {
  protected:
    ConsoleView* console() const { return find<ConsoleView>("output"); }
    std::string shown() const { return styled_console_text(*console()); }
    bool at_end() const {
        const QScrollBar* bar = console()->verticalScrollBar();
        return bar->value() == bar->maximum();
    }
};

TEST_F(Console, AddOutputAppendsTextUnchangedInItsTag) {
    client->add_output("one\n", ColourTag::red);
    client->add_output("two");
    client->add_output(" three\n", ColourTag::debug);
    EXPECT_EQ(shown(), "<red>one\n<white>two<debug> three\n");
}

TEST_F(Console, AnsiLinesAreColouredAndStartWhiteEachCall) {
    client->add_output_ansi("\x1b[1;31mHello\x1b[0m world\n");
    client->add_output_ansi("plain\n");
    client->add_output_ansi("\x1b[30mdark\x1b[m\n");
    EXPECT_EQ(shown(), "<red>Hello<white> world\nplain\ndark\x1b[m\n");
}

TEST_F(Console, DebugStyleIsSmallAndGrey) {
    const QTextCharFormat& debug = console()->format_of(ColourTag::debug);
    EXPECT_EQ(debug.foreground().color(), QColor("#666666"));
    EXPECT_EQ(debug.font().pointSize(), 8);
    EXPECT_EQ(console()->format_of(ColourTag::red).font().pointSize(), 10);
}

TEST_F(Console, TagColours) {
    const std::pair<ColourTag, const char*> colours[] = {
        {ColourTag::red, "#ff4444"},   {ColourTag::green, "#44ff44"},
        {ColourTag::blue, "#4444ff"},  {ColourTag::yellow, "#ffff44"},
        {ColourTag::cyan, "#44ffff"},  {ColourTag::magenta, "#ff44ff"},
        {ColourTag::white, "#ffffff"}, {ColourTag::black, "#ffffff"},
    };
    for (const auto& [tag, colour] : colours) {
        EXPECT_EQ(console()->format_of(tag).foreground().color(), QColor(colour))
            << colour_tag_name(tag);
    }
}

TEST_F(Console, EveryAppendScrollsToTheEnd) {
    for (int i = 0; i < 300; ++i) {
        client->add_output("line " + std::to_string(i) + "\n");
    }
    QApplication::processEvents();
    EXPECT_GT(console()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(at_end());

    console()->verticalScrollBar()->setValue(0);
    client->add_output_ansi("\x1b[32mmore\n");
    EXPECT_TRUE(at_end());

    console()->verticalScrollBar()->setValue(0);
    client->add_output_ansi("");
    EXPECT_TRUE(at_end()) << "an empty text still scrolls";
}

TEST_F(Console, EmptyTextAppendsNothing) {
    client->add_output("");
    client->add_output_ansi("");
    client->add_output_ansi("\x1b[31m");
    EXPECT_TRUE(console()->document()->isEmpty());
}

TEST_F(Console, TypingIntoTheConsoleHasNoEffect) {
    console()->setFocus();
    QTest::keyClicks(console(), "typed");
    EXPECT_TRUE(console()->document()->isEmpty());
    client->add_output("message\n");
    QTest::keyClicks(console(), "typed");
    QTest::keyClick(console(), Qt::Key_Backspace);
    EXPECT_EQ(shown(), "<white>message\n");
    EXPECT_TRUE(console()->isReadOnly());
}

TEST_F(Console, DebugBoxTogglesModeWithNotices) {
    auto* box = find<QCheckBox>("debug_check");
    box->click();
    EXPECT_TRUE(client->debug_mode);
    box->click();
    EXPECT_FALSE(client->debug_mode);
    EXPECT_EQ(shown(),
              "<debug>[Debug mode enabled - MIP data will be shown]\n"
              "[Debug mode disabled]\n");
}

TEST_F(Console, LongSessionsKeepEveryLine) {
    for (int i = 0; i < 5000; ++i) {
        client->add_output_ansi("\x1b[33mline\n");
    }
    EXPECT_EQ(console()->document()->blockCount(), 5001);
}

}  // namespace

namespace {

class ConsoleLongWords : public Console {};

TEST_F(ConsoleLongWords, GetInvisibleBreaksButCopyAsSent) {
    const std::string word(1000, 'x');
    client->add_output_ansi("\x1b[31m" + word + "\x1b[32m" + word + "\n");
    const QString shown_text = console()->toPlainText();
    EXPECT_EQ(shown_text.count(QChar(0x200B)), 7) << "one after every 256 characters";
    EXPECT_EQ(QString(shown_text).remove(QChar(0x200B)),
              QString::fromStdString(word + word + "\n"));

    console()->selectAll();
    console()->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(word + word + "\n"));
}

TEST_F(ConsoleLongWords, OrdinaryTextIsLeftAlone) {
    const std::string text = std::string(200, '=') + " " + std::string(256, 'y') + "\n";
    client->add_output(text);
    client->add_output(std::string(256, 'z'));
    client->add_output("\n" + std::string(256, 'w'));
    EXPECT_EQ(console()->toPlainText().count(QChar(0x200B)), 0);
}

TEST_F(Console, BatchLaysOutOnceAndThenShowsTheEnd) {
    for (int i = 0; i < 300; ++i) {
        client->add_output("line\n");
    }
    QApplication::processEvents();
    console()->verticalScrollBar()->setValue(0);
    {
        const ConsoleView::Batch batch(*console());
        client->add_output("first\n");
        client->add_output_ansi("\x1b[31msecond\n");
        EXPECT_TRUE(console()->toPlainText().endsWith("first\nsecond\n"));
        EXPECT_EQ(console()->verticalScrollBar()->value(), 0) << "scrolled before the pass ended";
    }
    EXPECT_TRUE(at_end());
}

}  // namespace
