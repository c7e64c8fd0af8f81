// Runs on a real X server (platform xcb): the client's window, text from a
// game server on loopback, and what the X server shows of it. Text after
// two wide characters lines up with the same text after four ASCII letters,
// pixel for pixel, and the wide characters are drawn (by the font Qt falls
// back to, the console's font having no CJK) within their four cells.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cstdlib>

#include "app/console/console_view.h"
#include "app/console/logical_pixels.h"
#include "support/linked_client.h"

namespace {

class CellsOnScreen : public LinkedClient {
  protected:
    ConsoleView* output() const { return find<ConsoleView>("output"); }

    // What the X server shows of the whole window.
    QImage shown() const {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    // A character's cells in the window's logical coordinates.
    QRect cells_of(TextPosition position) const {
        const std::optional<QRect> cell = output()->character_rect(position);
        EXPECT_TRUE(cell.has_value()) << "line " << position.line << " is not in sight";
        return cell ? QRect(output()->viewport()->mapTo(window.get(), cell->topLeft()),
                            cell->size())
                    : QRect();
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

TEST_F(CellsOnScreen, TextAfterWideCharactersLinesUpWithTextAfterFourLetters) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(wait_until([&] { return window->isVisible(); }));
    Peer server = connect_client();
    const std::string tail = " the orc hits you (42) |";
    server.send("\xe6\xbc\xa2\xe5\xad\x97" + tail + "\r\nabcd" + tail + "\r\n");
    ASSERT_TRUE(wait_until([&] { return console_has("abcd" + tail); }));
    const std::uint64_t wide = output()->scrollback().last_line() - 2;
    const std::uint64_t ascii = wide + 1;
    run_events_for(std::chrono::milliseconds(200));
    const QImage image = shown();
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
}

}  // namespace
