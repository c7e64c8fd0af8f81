/*
 * Checks a text selection over a scrollback, made by clicks, drags and direct calls. start() fixes
 * an anchor and a unit, extend_to() moves the other end by that unit, and range() gives the two
 * ends in text order or nothing when they meet. The selection reads its text from the Scrollback
 * it was built on.
 */
#include "app/console/text_selection.h"

#include <gtest/gtest.h>

#include "app/console/console_printers.h"

namespace {

using Unit = TextSelection::Unit;

// Four lines, the last one open.
class TextSelectionTest : public testing::Test {
  protected:
    TextSelectionTest() {
        text.append("alpha beta gamma\nsecond line here\nthird\nlast", ColourTag::white);
    }

    Scrollback text;
    // Declared after text, which it is built on. The constructor's body fills text only
    // afterwards, so the selection has to read it when asked.
    TextSelection selection{text};
};

TEST_F(TextSelectionTest, ARangeIsOrderedAndNeverEmpty) {
    EXPECT_EQ(selection.range(), std::nullopt) << "nothing selected at first";
    selection.select({{2, 3}, {0, 4}});
    EXPECT_EQ(selection.range(), (TextRange{{0, 4}, {2, 3}}));
    selection.select({{1, 2}, {1, 2}});
    EXPECT_EQ(selection.range(), std::nullopt) << "anchor and head meet";
    selection.select({{0, 0}, {0, 5}});
    selection.clear();
    EXPECT_EQ(selection.range(), std::nullopt);
    EXPECT_EQ(selection.text(), "");
}

// The unit first clicked stays whole whichever way the drag goes.
TEST_F(TextSelectionTest, DraggingGoesByTheUnitClicked) {
    const struct {
        const char* name;
        Unit unit;
        TextPosition click;
        TextPosition drag_to;
        TextRange selected;
    } cases[] = {
        {"characters_forward", Unit::character, {0, 2}, {1, 3}, {{0, 2}, {1, 3}}},
        {"characters_backward", Unit::character, {1, 3}, {0, 2}, {{0, 2}, {1, 3}}},
        {"words_forward", Unit::word, {0, 7}, {0, 12}, {{0, 6}, {0, 16}}},
        {"words_backward", Unit::word, {0, 7}, {0, 1}, {{0, 0}, {0, 10}}},
        {"words_within_the_one_clicked", Unit::word, {0, 7}, {0, 8}, {{0, 6}, {0, 10}}},
        {"lines_down_take_the_line_end", Unit::line, {1, 4}, {2, 1}, {{1, 0}, {3, 0}}},
        {"lines_up", Unit::line, {1, 4}, {0, 9}, {{0, 0}, {2, 0}}},
        {"the_last_line_ends_with_the_text", Unit::line, {2, 0}, {3, 1}, {{2, 0}, {3, 4}}},
    };
    // Dragging back from "beta" to "alpha" by words gives 0 to 10, so "beta" stays whole. By lines
    // the range ends at the start of the next line and so takes in the LF; the open last line has
    // none and ends at its last column.
    for (const auto& c : cases) {
        TextSelection dragged(text);
        dragged.start(c.click, c.unit);
        dragged.extend_to(c.drag_to);
        EXPECT_EQ(dragged.range(), c.selected) << c.name;
    }
}

TEST_F(TextSelectionTest, AClickSelectsItsUnit) {
    selection.start({1, 9}, Unit::word);
    EXPECT_EQ(selection.text(), "line");
    selection.start({1, 9}, Unit::line);
    EXPECT_EQ(selection.text(), "second line here\n");
    selection.start({1, 9}, Unit::character);
    EXPECT_EQ(selection.range(), std::nullopt);
}

// Shift+click extends from where the selection started, by characters,
// even after a selection by words.
TEST_F(TextSelectionTest, ShiftClickExtendsFromTheAnchor) {
    EXPECT_FALSE(selection.extend_from_anchor({1, 2})) << "nothing to extend";
    selection.start({0, 7}, Unit::word);
    selection.extend_to({0, 12});
    // The anchor is the start of "beta", column 6, not the clicked column 7. After this call the
    // word is no longer kept whole, so a drag back to 3 ends at 6.
    ASSERT_TRUE(selection.extend_from_anchor({1, 2}));
    EXPECT_EQ(selection.range(), (TextRange{{0, 6}, {1, 2}}));
    selection.extend_to({0, 3});
    EXPECT_EQ(selection.range(), (TextRange{{0, 3}, {0, 6}})) << "a drag goes on by characters";
}

TEST_F(TextSelectionTest, TheTextHasLineFeedsBetweenLines) {
    selection.select({{0, 11}, {2, 2}});
    EXPECT_EQ(selection.text(), "gamma\nsecond line here\nth");
    selection.select_all();
    EXPECT_EQ(selection.text(), "alpha beta gamma\nsecond line here\nthird\nlast");
}

TEST_F(TextSelectionTest, DroppedLinesMoveTheSelectionToTheFirstHeld) {
    selection.start({0, 7}, Unit::word);
    selection.extend_to({2, 1});
    selection.keep_from(1);
    EXPECT_EQ(selection.range(), (TextRange{{1, 0}, {2, 5}}));
    selection.extend_to({1, 8});
    EXPECT_EQ(selection.range(), (TextRange{{1, 0}, {1, 11}})) << "from the clicked word's remains";
}

}  // namespace
