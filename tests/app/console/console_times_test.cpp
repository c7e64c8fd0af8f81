// "Show Times": each line's time before it in grey, the text moved right of
// them and wrapped to the room left, a line's time in its tooltip, and one
// reading of the clock per batch.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <algorithm>

#include "app/console/console_view_support.h"

namespace {

constexpr ArrivalTime one_oclock = 13 * 3600 + 4 * 60 + 5;

class ConsoleTimesShown : public ConsoleViewFixture {
  protected:
    ConsoleTimesShown() {
        view.arrival_clock = [this] {
            ++clock_readings;
            return now;
        };
    }

    QImage painted() const { return view.viewport()->grab().toImage(); }

    // The device pixels of a row between two logical columns.
    QRect row_pixels(const QImage& image, int row, int left, int right) const {
        const int height = view.styles().row_height();
        return device_rect(image, QRect(left, row * height, right - left, height)) & image.rect();
    }

    // Whether a row has ink between two logical columns.
    bool inked(const QImage& image, int row, int left, int right) const {
        const QRect pixels = row_pixels(image, row, left, right);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    int text_left() const {
        return view.character_rect({view.scrollback().first_line(), 0})->left();
    }

    ArrivalTime now = one_oclock;
    int clock_readings = 0;
};

TEST_F(ConsoleTimesShown, TheTextMovesRightOfTheTimesAndBackWhenHidden) {
    view.append_text("You see Rook.\n", ColourTag::white);
    wait_for_frame();
    const int left = text_left();
    view.set_times_shown(true);
    const int moved = text_left();
    // Room for "HH:MM:SS" in the grey notice style, and a blank after it.
    EXPECT_GE(moved - left, 9 * view.styles().advance(ColourTag::debug) / sixty_fourths);
    EXPECT_LT(moved - left, 12 * view.styles().advance(ColourTag::white) / sixty_fourths);
    EXPECT_EQ(view.position_at({moved + 1, 2}), (TextPosition{0, 0}));
    EXPECT_EQ(view.position_at({1, 2}), (TextPosition{0, 0})) << "a point on the time is the line";
    view.set_times_shown(false);
    EXPECT_EQ(text_left(), left);
}

// The grey time stands on a line's first row only; a wrapped line's rows
// after it are the text's.
TEST_F(ConsoleTimesShown, OnTheFirstRowOfEachLineInGrey) {
    view.set_times_shown(true);
    view.append_text("short\n", ColourTag::white);
    view.append_text(std::string(400, 'x') + "\n", ColourTag::white);
    view.append_text("after", ColourTag::white);
    wait_for_frame();
    const QImage image = painted();
    const int column_right = text_left() - ConsoleRows::margin;
    const int last_row_of_long =
        view.character_rect({2, 0})->top() / view.styles().row_height() - 1;
    ASSERT_GT(last_row_of_long, 1) << "the long line should wrap";
    EXPECT_TRUE(inked(image, 0, 0, column_right));
    EXPECT_TRUE(inked(image, 1, 0, column_right));
    for (int row = 2; row <= last_row_of_long; ++row) {
        EXPECT_FALSE(inked(image, row, 0, column_right)) << "row " << row;
    }
    EXPECT_TRUE(inked(image, last_row_of_long + 1, 0, column_right)) << "the open line has text";
    EXPECT_FALSE(inked(image, last_row_of_long + 2, 0, image.width())) << "below the text";

    // Grey on black: under sub-pixel rendering each channel of a pixel
    // blends on its own, and the filter spreads a stroke over its
    // neighbours, so the time's pixels need not be grey themselves; but none
    // is brighter than the grey, and the strokes come near it.
    const QColor grey = view.styles().style(ColourTag::debug).colour;
    int brightest = 0;
    const QRect time = row_pixels(image, 0, 0, column_right);
    for (int y = time.top(); y <= time.bottom(); ++y) {
        for (int x = time.left(); x <= time.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ASSERT_LE(pixel.red(), grey.red()) << x << "," << y;
            ASSERT_LE(pixel.green(), grey.green()) << x << "," << y;
            ASSERT_LE(pixel.blue(), grey.blue()) << x << "," << y;
            brightest = std::max({brightest, pixel.red(), pixel.green(), pixel.blue()});
        }
    }
    EXPECT_GE(brightest, grey.red() * 9 / 10);
}

TEST_F(ConsoleTimesShown, TheTextWrapsInTheRoomLeft) {
    // As many characters as a row holds without the times.
    const std::int64_t room = view.viewport()->width() - 2 * ConsoleRows::margin;
    const auto columns =
        static_cast<std::size_t>(room * sixty_fourths / view.styles().advance(ColourTag::white));
    view.append_text(std::string(columns, 'x') + "\n", ColourTag::white);
    wait_for_frame();
    const int one_row = view.character_rect({1, 0})->top();
    ASSERT_EQ(one_row, view.styles().row_height());
    view.set_times_shown(true);
    EXPECT_EQ(view.character_rect({1, 0})->top(), 2 * one_row);
}

TEST_F(ConsoleTimesShown, ATooltipGivesTheLinesDateAndTime) {
    view.append_text("first\n", ColourTag::white);
    now = one_oclock + 86'400 + 60;
    view.append_text("second\n", ColourTag::white);
    wait_for_frame();
    const QPoint on_second = point_before({1, 2});
    EXPECT_EQ(view.arrival_under(on_second), "Arrived 1970-01-02 13:05:05");
    EXPECT_EQ(view.arrival_under(point_before({0, 0})), "Arrived 1970-01-01 13:04:05");
    const QPoint below(on_second.x(), view.viewport()->height() - 2);
    EXPECT_EQ(view.arrival_under(below), std::nullopt) << "the empty open line has no time";

    QHelpEvent help(QEvent::ToolTip, on_second, view.viewport()->mapToGlobal(on_second));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "Arrived 1970-01-02 13:05:05");
    QToolTip::hideText();
}

TEST_F(ConsoleTimesShown, ABatchReadsTheClockOnceAndEachAppendOutsideOne) {
    {
        const ConsoleView::Batch batch(view);
        for (int i = 0; i < 5; ++i) {
            view.append_text("in a pass\n", ColourTag::white);
        }
    }
    EXPECT_EQ(clock_readings, 1);
    view.append_text("alone\n", ColourTag::white);
    view.append_text("", ColourTag::white);
    EXPECT_EQ(clock_readings, 2) << "an empty append reads nothing";
    now += 5;
    {
        const ConsoleView::Batch batch(view);
        view.append_text("next pass\n", ColourTag::white);
    }
    EXPECT_EQ(view.scrollback().arrival_time(6), one_oclock + 5);
}

}  // namespace
