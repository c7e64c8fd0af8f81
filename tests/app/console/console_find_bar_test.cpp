// Finding text in the console with the find bar under it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <new>

#include "app/console/console_colours.h"
#include "app/console/console_printers.h"
#include "app/console/console_view.h"
#include "app/console/logical_pixels.h"
#include "support/client_fixture.h"
#include "support/qt_printers.h"

namespace {

// 300 lines; "an orc" on lines 10, 100, 200 and twice on 290.
class ConsoleFind : public ClientFixture {
  protected:
    // Fills the console so that a line's number in it is also the number it ends with, which lets
    // the tests name matches by line and column. The window must be active before any test runs,
    // since the keys go to whichever widget has the focus. A constructor can't hold a fatal
    // assertion, hence EXPECT.
    ConsoleFind() {
        for (int i = 0; i < 300; ++i) {
            const bool orc = i == 10 || i == 100 || i == 200;
            const std::string text = i == 290 ? "an orc and an ORC"
                                     : orc    ? "\x1b[31man orc"
                                              : "line";
            client->add_output_ansi(text + " " + std::to_string(i) + "\n");
        }
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    ConsoleView* console() const { return find<ConsoleView>("output"); }
    QLineEdit* find_text() const { return find<QLineEdit>("find_text"); }
    QWidget* bar() const { return find("find_bar"); }

    // Goes to the focused widget, as a real key would, or to the window when nothing has the
    // focus.
    void press_ctrl_f() {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), Qt::Key_F, Qt::ControlModifier);
    }

    // Types a character at a time, so the search also runs through each shorter prefix before the
    // whole text.
    void search(const char* text) {
        press_ctrl_f();
        QTest::keyClicks(find_text(), text);
    }

    // With no match this gives the largest line number, which no line here has, so a comparison
    // fails instead of reading an empty optional.
    std::uint64_t match_line() const {
        const auto match = console()->current_match();
        return match ? match->begin.line : ~std::uint64_t{0};
    }

    // The background under a character: the bottom row of its cell, below
    // any glyph.
    QColor background_at(TextPosition position) const {
        // The position must be in sight, as the optional is read unchecked.
        const QRect cell = *console()->character_rect(position);
        return pixel_at(console()->viewport()->grab().toImage(), {cell.left() + 1, cell.bottom()});
    }
};

TEST_F(ConsoleFind, CtrlFOpensTheBarWithTheFocusInIt) {
    EXPECT_FALSE(bar()->isVisible());
    press_ctrl_f();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find_text());
    // Both edges are mapped to the window's coordinates to be comparable; the console's height is
    // the first row below it.
    EXPECT_GE(bar()->mapTo(window.get(), QPoint(0, 0)).y(),
              console()->mapTo(window.get(), QPoint(0, console()->height())).y())
        << "the bar is under the console";
}

TEST_F(ConsoleFind, TypingGoesToTheNearestMatchAtOrAboveTheEnd) {
    search("ORC");
    EXPECT_EQ(console()->current_match(), (TextRange{{290, 14}, {290, 17}}));
    EXPECT_FALSE(console()->is_split()) << "the match was in sight";
}

TEST_F(ConsoleFind, ReturnAndShiftReturnStepThroughTheMatchesAndWrap) {
    search("orc");
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        std::uint64_t line;
        std::uint64_t column;
    } steps[] = {
        {"previous_on_the_line", Qt::ShiftModifier, 290, 3},
        {"previous_line_with_one", Qt::ShiftModifier, 200, 3},
        {"further_back", Qt::ShiftModifier, 100, 3},
        {"next", Qt::NoModifier, 200, 3},
        {"next_again", Qt::NoModifier, 290, 3},
        {"next_on_the_line", Qt::NoModifier, 290, 14},
        {"wraps_to_the_first", Qt::NoModifier, 10, 3},
        {"wraps_back_to_the_last", Qt::ShiftModifier, 290, 14},
    };
    for (const auto& step : steps) {
        QTest::keyClick(find_text(), Qt::Key_Return, step.modifiers);
        ASSERT_TRUE(console()->current_match().has_value()) << step.name;
        EXPECT_EQ(console()->current_match()->begin, (TextPosition{step.line, step.column}))
            << step.name;
    }
}

TEST_F(ConsoleFind, AMatchOutOfSightIsShownInTheReadingPane) {
    search("orc");
    QTest::keyClick(find_text(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(find_text(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(match_line(), 200u);
    EXPECT_TRUE(console()->is_split());
    const std::optional<QRect> cell = console()->character_rect({200, 3});
    ASSERT_TRUE(cell.has_value());
    EXPECT_TRUE(console()->reading_area().contains(*cell));
}

TEST_F(ConsoleFind, EveryMatchInSightIsHighlighted) {
    search("orc");
    QApplication::processEvents();
    const auto qt = [](Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    EXPECT_EQ(background_at({290, 14}), qt(current_match_fill)) << "the current match";
    EXPECT_EQ(background_at({290, 3}), qt(match_fill)) << "another match in sight";
    EXPECT_EQ(background_at({290, 0}), QColor(Qt::black)) << "not a match";
}

TEST_F(ConsoleFind, NoMatchesSaysSo) {
    search("troll");
    EXPECT_FALSE(console()->current_match().has_value());
    EXPECT_EQ(find<QLabel>("find_status")->text(), "No matches");
    // "or" is part of every "orc", so the status must clear once the text matches again.
    find_text()->setText("or");
    EXPECT_EQ(find<QLabel>("find_status")->text(), "");
}

TEST_F(ConsoleFind, EscapeClosesTheBarAndGivesTheFocusToTheCommandLine) {
    search("orc");
    QTest::keyClick(find_text(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(console()->current_match().has_value());
    // This match was not the current one, so its black background shows that closing removes the
    // other highlights too.
    EXPECT_EQ(background_at({290, 3}), QColor(Qt::black));
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>("cmd_entry"));
}

// The window outlives the client, so the bar may be closed after the client
// is gone: closing it must not call into the client. Its storage is wiped
// once destroyed, so a call through a stale pointer cannot pass unseen.
TEST_F(ConsoleFind, ClosingTheBarAfterTheClientIsGoneCallsNothingOfIt) {
    search("orc");
    // Released so that the fixture doesn't destroy it a second time. The destructor runs on its
    // own to keep the storage allocated while Escape is handled; it is freed only after that.
    TressilMIPClient* gone = client.release();
    gone->~TressilMIPClient();
    std::memset(static_cast<void*>(gone), 0, sizeof *gone);
    QTest::keyClick(find_text(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    ::operator delete(gone);
}

TEST_F(ConsoleFind, TheSelectionIsWhatToFind) {
    console()->select({{100, 3}, {100, 6}});
    press_ctrl_f();
    EXPECT_EQ(find_text()->text(), "orc");
    EXPECT_EQ(match_line(), 290u);
}

}  // namespace
