// The console view on its own: scrolling back with the split, what it paints,
// wrapping, selection and copy, zoom, and the memory bound.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <functional>
#include <set>

#include "app/console/console_view_support.h"
#include "app/console/line_wrap.h"
#include "support/console_contents.h"
#include "support/qt_printers.h"

namespace {

using enum ColourTag;

// Scrolling back

class ConsoleScrolling : public ConsoleViewFixture {
  protected:
    ConsoleScrolling() { add_lines(300); }

    // The line shown at the bottom of the pane that shows the end.
    std::uint64_t bottom_line() const {
        // Without a split there is no lower pane to ask, and the reading area itself reaches the
        // end of the text.
        const QRect end = view.is_split() ? view.end_area() : view.reading_area();
        // Two pixels above the pane's bottom edge falls inside its last row, whatever the row
        // height is.
        return view.position_at({5, end.bottom() - 2}).line;
    }
};

// The empty open line counts as the last one: 300 after the constructor's lines, 310 after ten
// more. Staying at the end must not need a split.
TEST_F(ConsoleScrolling, AtTheBottomTheViewFollowsTheEnd) {
    EXPECT_FALSE(view.is_split());
    EXPECT_TRUE(bar_at_end());
    EXPECT_EQ(bottom_line(), 300u);
    add_lines(10);
    EXPECT_FALSE(view.is_split());
    EXPECT_TRUE(bar_at_end());
    EXPECT_EQ(bottom_line(), 310u);
}

// Text that arrives during a split may only change the lower pane. The top row and the bar's value
// are taken before the append and must be the same after a hundred more lines.
TEST_F(ConsoleScrolling, TheWheelUpSplitsAndTheReadingPaneStaysWhileTextArrives) {
    wheel(2);
    ASSERT_TRUE(view.is_split());
    const RowPosition reading = view.reading_top();
    const int value = bar()->value();
    EXPECT_LT(value, bar()->maximum());
    EXPECT_EQ(view.position_at({5, 2}).line, reading.line);

    add_lines(100);
    EXPECT_TRUE(view.is_split());
    EXPECT_EQ(view.reading_top(), reading);
    EXPECT_EQ(view.position_at({5, 2}).line, reading.line);
    // The bar counts from the top of the text, so new lines raise its maximum and leave its value
    // alone.
    EXPECT_EQ(bar()->value(), value);
    EXPECT_EQ(bottom_line(), 400u) << "the lower pane shows the newest line";
    EXPECT_GT(view.end_area().height(), 0);
    // The panes must not overlap, or a point could belong to both and position_at() would have two
    // answers.
    EXPECT_LT(view.reading_area().bottom(), view.end_area().top());
}

// The ways run one after another on the same view, so each must leave it at the end for the next
// turn's wheel(3) to split it again.
TEST_F(ConsoleScrolling, EveryWayBackToTheBottomClosesTheSplit) {
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"wheel_down", [this] { wheel(-20); }},
        {"end_key", [this] { QTest::keyClick(&view, Qt::Key_End); }},
        {"ctrl_end", [this] { QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier); }},
        {"page_down",
         [this] {
             // Five pages must cover three notches and the five lines added since. Presses that
             // come after the split has closed must leave the view at the end.
             for (int i = 0; i < 5; ++i) {
                 QTest::keyClick(&view, Qt::Key_PageDown);
             }
         }},
        {"scroll_bar_dragged_to_its_end",
         [this] { bar()->triggerAction(QAbstractSlider::SliderToMaximum); }},
    };
    for (const auto& way : ways) {
        wheel(3);
        ASSERT_TRUE(view.is_split()) << way.name;
        // The end moves on while the view is split, so closing must go to the newest line and not
        // to where the end was when the split opened. The open line is 305 after the first way,
        // 310 after the second, and 325 after the fifth.
        add_lines(5);
        way.act();
        EXPECT_FALSE(view.is_split()) << way.name;
        EXPECT_TRUE(bar_at_end()) << way.name;
        EXPECT_EQ(bottom_line(), static_cast<std::uint64_t>(added)) << way.name;
    }
}

// Each of these lines fits on one row, so a step of one row is a step of one line, and the bar's
// value equals the number of the line at the top.
TEST_F(ConsoleScrolling, ScrollBarAndKeysMoveTheReadingPane) {
    // Moving the bar away from its end is enough to split the view, with no wheel or key before
    // it.
    bar()->setValue(0);
    ASSERT_TRUE(view.is_split());
    EXPECT_EQ(view.reading_top(), (RowPosition{0, 0}));
    bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.reading_top(), (RowPosition{1, 0}));

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.reading_top(), (RowPosition{2, 0}));
    QTest::keyClick(&view, Qt::Key_PageDown);
    const std::uint64_t after_page = view.reading_top().line;
    EXPECT_GT(after_page, 5u);
    // A page up must undo a page down exactly, so both have to move by the same number of rows.
    // The pane keeps its size in between because the view stays split.
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.reading_top(), (RowPosition{2, 0}));
    EXPECT_EQ(bar()->value(), 2);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.reading_top(), (RowPosition{0, 0}));
}

TEST_F(ConsoleScrolling, PageUpFromTheBottomSplits) {
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_TRUE(view.is_split());
    EXPECT_LT(view.reading_top().line, 300u);
}

// Two lines and the empty open one are three rows, which fit in the view. With nothing above the
// top row, a request to scroll up three rows must change nothing, and a split would show the same
// text twice.
TEST(ConsoleShortText, DoesNotSplit) {
    ConsoleView view;
    view.resize(500, 300);
    view.show();
    view.append_text("one\ntwo\n", white);
    view.scroll_by_rows(-3);
    EXPECT_FALSE(view.is_split());
    EXPECT_EQ(view.reading_top(), (RowPosition{0, 0}));
}

// What is painted

class ConsolePainting : public ConsoleViewFixture {
  protected:
    // Grabbing renders the viewport there and then, so a test can look at text it has just
    // appended without waiting for a frame. The image is in device pixels, which is why rows and
    // cells go through device_rect() first.
    QImage painted() const { return view.viewport()->grab().toImage(); }

    // The device pixels of a row.
    QRect row_pixels(const QImage& image, int row) const {
        const int height = view.styles().row_height();
        // Clipping to the image keeps the loops over these pixels from reading outside it. A row
        // wholly below the view gives an empty rectangle, and the loops then do nothing.
        return device_rect(image, QRect(0, row * height, view.viewport()->width(), height)) &
               image.rect();
    }

    // The colours painted in a row other than the black background.
    std::set<QRgb> colours_in_row(const QImage& image, int row) const {
        std::set<QRgb> colours;
        const QRect pixels = row_pixels(image, row);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The mask drops the alpha byte, so an opaque black background pixel compares
                // equal to 0.
                const QRgb pixel = image.pixel(x, y) & 0xffffff;
                if (pixel != 0) {
                    colours.insert(pixel);
                }
            }
        }
        return colours;
    }

    // In device pixels.
    int rightmost_ink(const QImage& image, int row) const {
        const QRect pixels = row_pixels(image, row);
        // Stays -1 for a row without ink, which is left of every real column.
        int rightmost = -1;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != 0) {
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        return rightmost;
    }
};

// Five full blocks of three UTF-8 bytes each: 15 bytes, but five cells on the row.
const std::string blocks = "\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88";

TEST_F(ConsolePainting, EachTagInItsColour) {
    // The black tag is expected in white, since black text could not be told from the background.
    // The order matters: each entry becomes one line of one row, so the index in this table is
    // also the row looked at below.
    const std::pair<ColourTag, const char*> tags[] = {
        {red, "#ff4444"},    {green, "#44ff44"}, {blue, "#4444ff"},
        {yellow, "#ffff44"}, {cyan, "#44ffff"},  {magenta, "#ff44ff"},
        {white, "#ffffff"},  {black, "#ffffff"}, {debug, "#666666"},
    };
    // Full blocks: their ink covers whole pixels in any rendering (a
    // letter's stems are all edge under sub-pixel rendering).
    for (const auto& [tag, colour] : tags) {
        view.append_text(blocks + "\n", tag);
    }
    const QImage image = painted();
    for (int row = 0; row < static_cast<int>(std::size(tags)); ++row) {
        const std::set<QRgb> colours = colours_in_row(image, row);
        // Looks for the colour among those found and does not ask for it alone, because the edges
        // of the blocks may be blended into other shades.
        EXPECT_TRUE(colours.contains(QColor(tags[row].second).rgb() & 0xffffff))
            << colour_tag_name(tags[row].first);
    }
}

TEST_F(ConsolePainting, DebugTextIsSmaller) {
    view.append_text("HHHHHHHHHHHHHHHHHHHH\n", white);
    view.append_text("HHHHHHHHHHHHHHHHHHHH\n", debug);
    const QImage image = painted();
    // Both rows hold the same twenty letters, so ink that ends further left can only come from
    // narrower cells.
    EXPECT_LT(rightmost_ink(image, 1), rightmost_ink(image, 0));
    EXPECT_EQ(view.styles().style(debug).font.pointSizeF(), 8);
    EXPECT_EQ(view.styles().style(red).font.pointSizeF(), 10);
    EXPECT_EQ(view.styles().style(debug).colour, QColor("#666666"));
}

// Server colours of their own: the SGR splitting's runs as the client
// appends them.
TEST_F(ConsolePainting, ColoursOfTheirOwnInThatColour) {
    // Palette entry 34 lies in the 6x6x6 colour cube that starts at 16: 34 - 16 = 18 = 0*36 + 3*6
    // + 0, so green is at level 3, which is 55 + 3*40 = 175, and red and blue are 0. The second
    // colour is given directly as red, green and blue, and 91, bright red, is expected in the
    // shade of the red tag.
    const std::string text = "\x1b[38;5;34m" + blocks + "\n\x1b[38;2;200;100;50m" + blocks +
                             "\n\x1b[91m" + blocks + "\n";
    const ShownText shown = split_sgr(text);
    view.append_runs(shown.runs);
    const QImage image = painted();
    EXPECT_TRUE(colours_in_row(image, 0).contains(qRgb(0, 175, 0) & 0xffffff));
    EXPECT_TRUE(colours_in_row(image, 1).contains(qRgb(200, 100, 50) & 0xffffff));
    EXPECT_TRUE(colours_in_row(image, 2).contains(QColor("#ff4444").rgb() & 0xffffff));
}

// A character past ASCII is drawn in one cell, wherever the font has it.
TEST_F(ConsolePainting, MultiByteCharactersTakeOneCellEach) {
    // The characters take 2, 3, 3 and 1 bytes. Columns are byte offsets, so they start at 0, 2, 5
    // and 8, and only those offsets are used below.
    view.append_text(
        "\xc3\xa9\xe2\x94\x80\xe2\x82\xac"
        "x\n",
        green);
    const QImage image = painted();
    // Advances are kept in 64ths of a pixel, so 512 would be a cell of 8 pixels. Cell rectangles
    // are in whole pixels, hence the tolerance of one pixel in the comparisons.
    const double cell = static_cast<double>(view.styles().advance(green)) / sixty_fourths;
    for (const std::size_t column : {2U, 5U, 8U}) {
        // The start of the character before: 0 for column 2, whose neighbour has two bytes, and
        // three bytes back for the others, so 5 gives 2 and 8 gives 5.
        const std::size_t before = column == 2 ? 0 : column - 3;
        EXPECT_NEAR(
            view.character_rect({0, column})->left() - view.character_rect({0, before})->left(),
            cell, 1.0)
            << "column " << column;
    }
    const QRect first = device_rect(image, *view.character_rect({0, 0}));
    bool inked = false;
    for (int x = first.left(); x <= first.right(); ++x) {
        for (int y = first.top(); y <= first.bottom(); ++y) {
            inked = inked || (image.pixel(x, y) & 0xffffff) != 0;
        }
    }
    EXPECT_TRUE(inked) << "the accented letter is drawn";
}

// Another control shows as its caret letter in reverse video, in one cell.
TEST_F(ConsolePainting, ControlCharactersTakeOneInvertedCellOnTheirLine) {
    // The literal is in two pieces because a hex escape takes in every hex digit after it: joined,
    // it would read as the single character 0x1b, with no b left.
    view.append_text(
        "a\x01"
        "b",
        green);
    const QImage image = painted();
    EXPECT_FALSE(colours_in_row(image, 0).empty());
    EXPECT_TRUE(colours_in_row(image, 1).empty()) << "a control must not start a new row";
    const double cell = static_cast<double>(view.styles().advance(green)) / sixty_fourths;
    const QRect control = *view.character_rect({0, 1});
    EXPECT_NEAR(view.character_rect({0, 2})->left() - view.character_rect({0, 0})->left(), 2 * cell,
                1.0)
        << "the control takes one cell";
    // Near the lower left corner the cell shows its background and not the letter. In reverse
    // video that background is the text's own green.
    EXPECT_EQ(pixel_at(image, {control.left() + 1, control.bottom() - 1}), QColor("#44ff44"));
}

// Spaces are only room: the letters after them are drawn as they are after
// any other character, and the spaces' cells stay blank. Under sub-pixel
// rendering a glyph's coloured fringe reaches a pixel or two into the
// cells beside it, so the cells are compared without their edges.
TEST_F(ConsolePainting, SpacesLeaveTheirCellsBlankAndTheLettersInPlace) {
    // Both lines have an H at columns 0, 3 and 5, and the second has dots where the first has
    // spaces. The second is thus the pattern for letters that follow an ordinary character.
    view.append_text("H  H H\nH..H.H\n", green);
    const QImage image = painted();
    // Two logical pixels, scaled to device pixels because the cells are cut from the grabbed
    // image.
    const int edge = static_cast<int>(2 * image.devicePixelRatio());
    const auto cell_pixels = [&](std::size_t line, std::size_t column) {
        // Only the left and right sides are trimmed, so ink at the wrong height would still show
        // up.
        return image.copy(
            device_rect(image, *view.character_rect({line, column})).adjusted(edge, 0, -edge, 0));
    };
    for (const std::size_t column : {0U, 3U, 5U}) {
        EXPECT_EQ(cell_pixels(0, column), cell_pixels(1, column)) << "column " << column;
    }
    for (const std::size_t column : {1U, 2U, 4U}) {
        const QImage blank = cell_pixels(0, column);
        bool inked = false;
        for (int y = 0; y < blank.height(); ++y) {
            for (int x = 0; x < blank.width(); ++x) {
                inked = inked || (blank.pixel(x, y) & 0xffffff) != 0;
            }
        }
        EXPECT_FALSE(inked) << "column " << column;
    }
}

// A row looks the same whatever is marked elsewhere: drawn with a find open
// that matches nothing, every row gives the pixels it gave without one, at
// every zoom, in every kind of text (ASCII in each tag, the smaller debug
// font, colours of the server's own, UTF-8, controls, tabs, wide and
// combined characters, emoji).
// Words past ASCII whose characters the console's font has.
const char* const utf8_words =
    "\xc3\x96"
    "ffne die T\xc3\xbcr \xe2\x80\x94 der W\xc3\xa4"
    "chter sagt \xc2\xab"
    "bonjour\xc2\xbb caf\xc3\xa9 se\xc3\xb1or\n";

TEST_F(ConsolePainting, RowsLookTheSameWhileAFindIsOpen) {
    std::string ascii;
    // Runs over the 95 printable ASCII characters, from the space to the tilde. The tilde occurs
    // once in each line, so the eight in a row searched for below match nothing.
    for (char c = ' '; c < 0x7f; ++c) {
        ascii += c;
    }
    for (const ColourTag tag : {white, red, green, blue, yellow, cyan, magenta, debug}) {
        view.append_text(ascii + "\n", tag);
    }
    view.append_runs(split_sgr("\x1b[38;5;208mA flame\x1b[0m licks at \x1b[38;2;9;200;90mthe "
                               "walls\x1b[1;31m (12)\n")
                         .runs);
    view.append_text("caf\xc3\xa9 \x01 tab\there e\xcc\x81t\xc3\xa9\n", white);
    for (const ColourTag tag : {white, red, debug}) {
        view.append_text(utf8_words, tag);
    }
    view.append_text(
        "\xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80 and \xe2\x9c\x93 "
        "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd \xef\xbc\xa1\xef\xbc\xa2\n",
        white);
    for (const int zoom : {0, 1, 2, -1, -2}) {
        // Each size is reached from the default and not from the size before it, so -1 means one
        // step below the default even though it comes after 2.
        view.reset_zoom();
        for (int step = 0; step < std::abs(zoom); ++step) {
            zoom > 0 ? view.zoom_in() : view.zoom_out();
        }
        // Events left over from the zoom run before the first picture, so that the two pictures
        // differ in the find alone.
        QApplication::processEvents();
        const QImage plain = painted();
        // The result says whether anything matched. It has to be false here, as a match would be
        // marked and the pictures would rightly differ.
        ASSERT_FALSE(view.set_find_text("~~~~~~~~"));
        const QImage finding = painted();
        // An empty text ends the find, so the next zoom's first picture is again drawn without
        // one.
        view.set_find_text("");
        EXPECT_EQ(plain, finding) << "zoom " << zoom;
    }
}

// Painted into an image of any format at any offset, as into a window's
// backing store: nothing is written outside the part being painted.
TEST_F(ConsolePainting, NothingIsPaintedOutsideThePartAskedFor) {
    for (const ColourTag tag : {white, red, debug}) {
        view.append_text("The orc hits you! {[(@#$%^&*)]} ~ |/\\| gjpqy WM_ Tressil\n", tag);
        view.append_text(utf8_words, tag);
    }
    view.append_text("\xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80\n", white);
    QApplication::processEvents();
    const QRgb untouched = qRgb(1, 2, 3);
    // Fills an image with a known colour and renders only the given region of the viewport into
    // it. The image is 20 pixels larger each way, which leaves room beside the viewport's part for
    // stray writes to land in.
    const auto rendered = [&](QImage::Format format, QPoint offset, const QRegion& region) {
        QImage image(view.viewport()->size() + QSize(20, 20), format);
        image.fill(untouched);
        view.viewport()->render(&image, offset, region);
        return image;
    };
    // The two parts leave a gap of three pixel rows, 28 to 30, and differ in width. Painting the
    // whole bounding rectangle would therefore be caught, and their edges can cut through rows and
    // glyphs.
    const QRegion parts = QRegion(3, 5, 120, 23) + QRegion(60, 31, 211, 9);
    const struct {
        QImage::Format format;
        QPoint offset;
    } cases[] = {
        {QImage::Format_ARGB32_Premultiplied, {0, 0}},
        {QImage::Format_RGB32, {7, 13}},
        {QImage::Format_RGB16, {5, 2}},
        {QImage::Format_RGB30, {0, 0}},
    };
    for (const auto& [format, offset] : cases) {
        // Some formats cannot hold the fill colour exactly: RGB16 has only five or six bits a
        // channel. One pixel filled and read back gives the value that an unpainted pixel must
        // have.
        QImage filled(1, 1, format);
        filled.fill(untouched);
        const QRgb kept = filled.pixel(0, 0);  // as the format holds it
        const QImage image = rendered(format, offset, parts);
        // render() puts the top left corner of the region's bounds, here (3, 5), at the offset.
        // With an offset of (7, 13) the shift is (4, 8), so the second part, at (60, 31), lands at
        // (64, 39).
        const QPoint shift = offset - parts.boundingRect().topLeft();
        const QRegion outside = QRegion(image.rect()) - parts.translated(shift);
        for (const QRect& rect : outside) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    ASSERT_EQ(image.pixel(x, y), kept) << x << "," << y << " format " << format;
                }
            }
        }
    }
}

// Glyphs are blended as the desktop asks: with coloured fringes under a
// fontconfig that asks for sub-pixel rendering (CI runs these tests under
// one, TRESSIL_EXPECT_SUBPIXEL=1), grayscale otherwise (=0); wide and
// combined characters alike.
TEST_F(ConsolePainting, GlyphsBlendAsTheDesktopAsks) {
    const QByteArray expected = qgetenv("TRESSIL_EXPECT_SUBPIXEL");
    if (expected.isEmpty()) {
        // Without the variable neither kind of blending can be called wrong, so the test is
        // skipped.
        GTEST_SKIP() << "the desktop's choice is not known";
    }
    view.append_text("Hello World e\xcc\x81 \xe6\xbc\xa2\xe5\xad\x97\n", white);
    const QImage image = painted();
    int fringed = 0;
    const QRect row = row_pixels(image, 0);
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // White text on black blended in grey has equal channels in every pixel. Sub-pixel
            // rendering blends each channel on its own, so at the side of a stroke red and blue
            // differ.
            fringed += qRed(pixel) != qBlue(pixel) ? 1 : 0;
        }
    }
    // A set variable with any value other than 1 is taken to ask for grayscale.
    if (expected == "1") {
        EXPECT_GT(fringed, 20) << "no sub-pixel rendering";
    } else {
        EXPECT_EQ(fringed, 0) << "white text with coloured pixels";
    }
}

// A CR (of a line that ended LF CR) draws nothing and takes no room.
TEST_F(ConsolePainting, CarriageReturnsDrawNothing) {
    // The first line holds nothing but CRs and must leave its row blank. In the second, a, the CR
    // and b are at columns 0, 1 and 2, yet b must stand one cell after a and not two.
    view.append_text("\r\r\r\n", green);
    view.append_text("a\rb", green);
    const QImage image = painted();
    EXPECT_TRUE(colours_in_row(image, 0).empty());
    const double cell = static_cast<double>(view.styles().advance(green)) / sixty_fourths;
    EXPECT_NEAR(view.character_rect({1, 2})->left() - view.character_rect({1, 0})->left(), cell,
                1.0)
        << "b follows a directly";
}

// Wrapping at the view's edge

TEST_F(ConsoleViewFixture, WrapsAfterBlanksAtTheEdgeAtSeveralWidths) {
    std::string line;
    for (int i = 0; i < 4; ++i) {
        line += "The orc swings at you and misses, you parry with your blade. ";
    }
    view.append_text(line, white);
    // The largest value there is, so the first and narrowest width passes whatever its number of
    // rows. After that each wider view must need strictly fewer rows.
    std::uint64_t rows_before = ~std::uint64_t{0};
    for (const int width : {160, 240, 400, 700}) {
        // The whole line has to be in sight at every width, since character_rect() gives no value
        // for a position that is not and the results are dereferenced unchecked.
        view.resize(width, 400);
        QApplication::processEvents();
        int rows = 1;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const QRect cell = *view.character_rect({0, i});
            const QRect before = *view.character_rect({0, i - 1});
            // A cell at another height than the one before it starts a new row. The break must
            // come straight after a blank, and the new row must begin at the margin.
            if (cell.top() != before.top()) {
                ++rows;
                EXPECT_EQ(line[i - 1], ' ')
                    << "broke inside a word at " << i << ", width " << width;
                EXPECT_EQ(cell.left(), ConsoleRows::margin);
            }
            // Only characters other than blanks are held to the view's width; a blank at the end
            // of a row is not checked.
            if (line[i] != ' ') {
                EXPECT_LE(cell.right(), view.viewport()->width()) << i << " at width " << width;
            }
        }
        EXPECT_LT(static_cast<std::uint64_t>(rows), rows_before) << "width " << width;
        rows_before = rows;
    }
}

// One line of 1,048,576 letters with no blank gives the wrapping no place to break between words,
// so it has to break wherever a row is full. The view follows the end, which puts the last two
// rows in sight.
TEST_F(ConsoleViewFixture, AMebibyteWordWrapsAtTheEdge) {
    const std::size_t size = std::size_t{1} << 20;
    view.append_text(std::string(size, 'x'), green);
    const std::int64_t room =
        std::int64_t{view.viewport()->width() - 2 * ConsoleRows::margin} * sixty_fourths;
    const std::size_t per_row = static_cast<std::size_t>(room / view.styles().advance(green));
    // Rounds the last character's index down to the start of its row. With 60 letters a row,
    // 1048575 / 60 * 60 = 1048560, so the last row would hold 16 letters. Using size - 1 keeps the
    // result on a real character when the letters fill the last row exactly.
    const std::size_t last_row_start = (size - 1) / per_row * per_row;
    const QRect first_of_row = *view.character_rect({0, last_row_start});
    const QRect end_of_row_above = *view.character_rect({0, last_row_start - 1});
    EXPECT_EQ(first_of_row.left(), ConsoleRows::margin);
    EXPECT_EQ(end_of_row_above.top(), first_of_row.top() - view.styles().row_height());
    EXPECT_LE(end_of_row_above.right(), view.viewport()->width());
    // One more cell would have gone past the room for text, so the row did not break early.
    EXPECT_GT(end_of_row_above.right() + end_of_row_above.width(),
              view.viewport()->width() - 2 * ConsoleRows::margin)
        << "the row is full";
}

// Selection and copy

class ConsoleSelection : public ConsoleViewFixture {
  protected:
    ConsoleSelection() {
        view.append_text("You hit the orc.\n", white);
        view.append_text("The orc \x1b[m hits\rback!\n", red);
        view.append_text("last", green);
    }

    std::string clipboard() const { return QApplication::clipboard()->text().toStdString(); }
};

TEST_F(ConsoleSelection, DragSelectsAndCtrlCCopiesTheCharactersReceived) {
    press(point_before({0, 4}));
    // The point lies before the k at column 20, so the selection ends with "bac". What is copied
    // includes the escape sequence and the CR, though the CR takes no room on the screen.
    drag_to(point_before({1, 20}));
    release(point_before({1, 20}));
    EXPECT_EQ(view.selected_text(), "hit the orc.\nThe orc \x1b[m hits\rbac");
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "hit the orc.\nThe orc \x1b[m hits\rbac");
}

TEST_F(ConsoleSelection, DraggingUpwardsSelectsTheSame) {
    press(point_before({1, 3}));
    drag_to(point_before({0, 8}));
    release(point_before({0, 8}));
    EXPECT_EQ(view.selected_text(), "the orc.\nThe");
}

TEST_F(ConsoleSelection, ShiftClickExtends) {
    // The plain click leaves its position as the fixed end, and the press with Shift selects from
    // there: columns 4 to 7 are "hit".
    click(point_before({0, 4}));
    press(point_before({0, 7}), Qt::ShiftModifier);
    release(point_before({0, 7}));
    EXPECT_EQ(view.selected_text(), "hit");
}

TEST_F(ConsoleSelection, DoubleClickSelectsAWordAndDragsByWords) {
    // The button stays down after the second press, so the move that follows is a drag. It ends
    // inside "orc" and takes in the whole word, but not the full stop after it.
    double_press(point_before({0, 5}));
    EXPECT_EQ(view.selected_text(), "hit");
    drag_to(point_before({0, 13}));
    release(point_before({0, 13}));
    EXPECT_EQ(view.selected_text(), "hit the orc");
}

TEST_F(ConsoleSelection, TripleClickSelectsTheLineWithItsEnd) {
    // The fixture stamps its events 10 apart, so the third press comes 20 after the double click,
    // close enough to count as a third click. The selection includes the line's newline.
    double_click(point_before({1, 2}));
    click(point_before({1, 2}));
    EXPECT_EQ(view.selected_text(), "The orc \x1b[m hits\rback!\n");
}

TEST_F(ConsoleSelection, SelectAllCopiesEverything) {
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "You hit the orc.\nThe orc \x1b[m hits\rback!\nlast");
}

TEST_F(ConsoleSelection, AClickClearsItAndCopyLeavesTheClipboard) {
    // A known text on the clipboard shows that copying with nothing selected leaves it alone and
    // does not empty it.
    QApplication::clipboard()->setText("before");
    click(point_before({0, 4}));
    // A press and release at one place must leave no selection at all, not one of zero length.
    EXPECT_FALSE(view.selection().has_value());
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "before");
}

// The lower pane shows the newest lines; they can be selected there too.
TEST_F(ConsoleViewFixture, SelectingInTheLowerPane) {
    add_lines(300);
    // These words go on the open line, 300, after the 300 numbered ones. Columns 4 to 10 of it are
    // "newest".
    view.append_text("the newest words", cyan);
    wheel(5);
    ASSERT_TRUE(view.is_split());
    const QPoint from = point_before({300, 4});
    // Makes sure that the press lands in the lower pane; otherwise the test would only repeat
    // selection in the upper one.
    ASSERT_GE(from.y(), view.end_area().top());
    press(from);
    drag_to(point_before({300, 10}));
    release(point_before({300, 10}));
    EXPECT_EQ(view.selected_text(), "newest");
}

// Zoom

TEST_F(ConsoleViewFixture, ZoomChangesTheFontsForTheSession) {
    const int row_height = view.styles().row_height();
    view.zoom_in();
    view.zoom_in();
    EXPECT_EQ(view.styles().point_size(), 12);
    EXPECT_EQ(view.font().pointSizeF(), 12);
    // The debug font keeps its share of the size at every zoom: 8 points at the default 10, and
    // 9.6 at 12.
    EXPECT_DOUBLE_EQ(view.styles().style(debug).font.pointSizeF(), 12 * 0.8);
    EXPECT_GT(view.styles().row_height(), row_height);
    view.zoom_out();
    EXPECT_EQ(view.styles().point_size(), 11);
    view.reset_zoom();
    EXPECT_EQ(view.styles().point_size(), 10);
    EXPECT_EQ(view.styles().row_height(), row_height);
    // A hundred steps would take the size far below zero, so it has to stop at the smallest one.
    for (int i = 0; i < 100; ++i) {
        view.zoom_out();
    }
    EXPECT_EQ(view.styles().point_size(), ConsoleStyles::smallest_point_size);
}

TEST_F(ConsoleViewFixture, CtrlWheelZoomsAndTheWheelAloneScrolls) {
    add_lines(300);
    // With Ctrl held, each notch is one point: 10 to 11, then two notches down to 9. The view must
    // not scroll as well, which a split would show.
    wheel(1, Qt::ControlModifier);
    EXPECT_EQ(view.styles().point_size(), 11);
    EXPECT_FALSE(view.is_split());
    wheel(-2, Qt::ControlModifier);
    EXPECT_EQ(view.styles().point_size(), 9);
    wheel(1);
    EXPECT_EQ(view.styles().point_size(), 9);
    EXPECT_TRUE(view.is_split());
}

TEST_F(ConsoleViewFixture, ZoomKeysWorkAnywhereInTheWindow) {
    view.activateWindow();
    // Qt matches a window's shortcuts only while that window is active, so the keys wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // The sizes follow from one another, starting at 10: 11, 12, 11 and back to 10. Changing the
    // order of the entries changes the sizes to expect.
    const struct {
        const char* name;
        QKeyCombination keys;
        double size;
    } presses[] = {
        {"ctrl_plus", Qt::CTRL | Qt::Key_Plus, 11},
        {"ctrl_equal", Qt::CTRL | Qt::Key_Equal, 12},
        {"ctrl_minus", Qt::CTRL | Qt::Key_Minus, 11},
        {"ctrl_zero", Qt::CTRL | Qt::Key_0, 10},
    };
    for (const auto& press : presses) {
        QTest::keyClick(&view, press.keys.key(), press.keys.keyboardModifiers());
        EXPECT_EQ(view.styles().point_size(), press.size) << press.name;
    }
}

// The memory bound

class ConsoleBound : public ConsoleViewFixture {
  protected:
    // Limits this small overflow quickly: 2000 lines of "line " and a number come to 18,890 bytes
    // with their newlines, more than twice the 8192 allowed.
    ConsoleBound() : ConsoleViewFixture({.storage = 8192, .block = 512, .longest_line = 256}) {}
};

TEST_F(ConsoleBound, OldLinesGoUnderAGreyNoticeAtTheTop) {
    add_lines(2000);
    const Scrollback& text = view.scrollback();
    ASSERT_GT(text.dropped_lines(), 0u);
    // The kept text starts with the notice in the debug style, and straight after it comes a line
    // from its beginning: lines are dropped whole.
    EXPECT_TRUE(styled_console_text(view).starts_with(
        "<debug>" + Scrollback::dropped_notice(text.dropped_lines()) + "\n<white>line "));
    EXPECT_LE(text.storage_bytes(), 8192u);
    view.scroll_to_top();
    EXPECT_EQ(view.reading_top().line, text.first_line());
    EXPECT_EQ(view.position_at({5, 2}).line, text.first_line());
}

TEST_F(ConsoleBound, AReadingPlaceThatIsDroppedMovesToTheNotice) {
    add_lines(500);
    view.scroll_to_top();
    const std::uint64_t dropped = view.scrollback().dropped_lines();
    // These lines alone are larger than the storage limit, so the line at the top of the reading
    // pane is certain to be dropped.
    add_lines(2000);
    ASSERT_GT(view.scrollback().dropped_lines(), dropped);
    // Losing the place being read must not throw the view to the end: it stays split, and the
    // reading pane moves to the top of what is kept.
    EXPECT_TRUE(view.is_split());
    EXPECT_EQ(view.reading_top(), (RowPosition{view.scrollback().first_line(), 0}));
    // The bar counts from the top of the kept text, so it reads 0 there whatever number the first
    // line has.
    EXPECT_EQ(bar()->value(), 0);
}

}  // namespace
