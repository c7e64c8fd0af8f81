// Runs on a real X server (platform xcb): the client's window, text from a
// game server on loopback, and what the X server shows of it. Text after
// two wide characters lines up with the same text after four ASCII letters,
// pixel for pixel, and the wide characters are drawn (by the font Qt falls
// back to, the console's font having no CJK) within their four cells; so
// too with the lines' times shown (Ctrl+T) in their column left of the text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "app/console/console_view.h"
#include "app/console/logical_pixels.h"
#include "support/linked_client.h"

namespace {

struct CellsCase {
    const char* name;
    bool times_shown;
};

void PrintTo(const CellsCase& cells_case, std::ostream* out) {
    *out << cells_case.name;
}

class CellsOnScreen : public LinkedClient, public testing::WithParamInterface<CellsCase> {
  protected:
    ConsoleView* output() const { return find<ConsoleView>("output"); }

    // What the X server shows of the whole window, in device pixels: the
    // grab itself says nothing of the window's device pixel ratio.
    QImage shown() const {
        QImage image = window->screen()
                           ->grabWindow(window->winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(window->devicePixelRatio());
        return image;
    }

    // A character's cells in the window's logical coordinates.
    QRect cells_of(TextPosition position) const {
        const std::optional<QRect> cell = output()->character_rect(position);
        EXPECT_TRUE(cell.has_value()) << "line " << position.line << " is not in sight";
        return cell
                   ? QRect(output()->viewport()->mapTo(window.get(), cell->topLeft()), cell->size())
                   : QRect();
    }

    std::uint64_t line_starting(std::string_view text) const {
        const Scrollback& lines = output()->scrollback();
        for (std::uint64_t line = lines.first_line(); line < lines.last_line(); ++line) {
            if (lines.line(line).text.starts_with(text)) {
                return line;
            }
        }
        ADD_FAILURE() << "no line starts with " << text;
        return lines.last_line();
    }

    static bool inked(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != 0) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_P(CellsOnScreen, TextAfterWideCharactersLinesUpWithTextAfterFourLetters) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(wait_until([&] { return window->isVisible(); }));
    output()->arrival_clock = [] { return ArrivalTime{13 * 3600 + 4 * 60 + 5}; };
    if (GetParam().times_shown) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(find<QLineEdit>("cmd_entry"), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(output()->times_shown());
    }
    Peer server = connect_client();
    const std::string tail = " the orc hits you (42) |";
    // A line of a dot above each: at a device pixel ratio of 2 the ink of
    // "|" reaches into the row below its own.
    server.send(".\r\n\xe6\xbc\xa2\xe5\xad\x97" + tail + "\r\n.\r\nabcd" + tail + "\r\n");
    ASSERT_TRUE(wait_until([&] { return console_has("abcd" + tail); }));
    const std::uint64_t wide = line_starting("\xe6\xbc\xa2");
    const std::uint64_t ascii = line_starting("abcd");
    // Until the X server shows the last line's last character.
    QImage image;
    ASSERT_TRUE(wait_until([&] {
        image = shown();
        return inked(image.copy(device_rect(image, cells_of({ascii, 4 + tail.size() - 1}))));
    }));
    if (const char* keep = std::getenv("TRESSIL_KEEP_SCREENSHOT")) {
        image.save(keep);
    }

    // The tail starts at cell 4 of both lines: byte 6 after the wide
    // characters, byte 4 after the letters.
    const QRect wide_tail = cells_of({wide, 6});
    const QRect ascii_tail = cells_of({ascii, 4});
    EXPECT_EQ(wide_tail.left(), ascii_tail.left());
    const QRect wide_end = cells_of({wide, 6 + tail.size() - 1});
    const QRect ascii_end = cells_of({ascii, 4 + tail.size() - 1});
    EXPECT_EQ(wide_end.right(), ascii_end.right());

    // The same pixels from the tail's first cell to the end of the row.
    const auto from = [&](const QRect& start, const QRect& end) {
        return image.copy(device_rect(image, QRect(start.topLeft(), end.bottomRight())));
    };
    EXPECT_EQ(from(wide_tail, wide_end), from(ascii_tail, ascii_end))
        << "the text after the wide characters is not where it is after four letters";

    // Each wide character is drawn, within its own two cells.
    for (const std::size_t column : {0U, 3U}) {
        const QRect cells = cells_of({wide, column});
        EXPECT_NEAR(cells.width(), 2 * pixels(output()->styles().advance(ColourTag::white)), 1.0);
        EXPECT_TRUE(inked(image.copy(device_rect(image, cells)))) << "column " << column;
    }

    // Each line's time, the same for both, in the same pixels left of its
    // first cell; none without the times.
    const auto time_of = [&](std::uint64_t line) {
        const QRect first = cells_of({line, 0});
        const QPoint pane = output()->viewport()->mapTo(window.get(), QPoint(0, 0));
        return image.copy(device_rect(
            image, QRect(QPoint(pane.x(), first.top()), QPoint(first.left() - 1, first.bottom()))));
    };
    EXPECT_EQ(time_of(wide), time_of(ascii));
    EXPECT_EQ(inked(time_of(wide)), GetParam().times_shown);
}

const CellsCase cells_cases[] = {
    {"times_hidden", false},
    {"times_shown", true},
};

INSTANTIATE_TEST_SUITE_P(Window, CellsOnScreen, testing::ValuesIn(cells_cases),
                         [](const testing::TestParamInfo<CellsCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
