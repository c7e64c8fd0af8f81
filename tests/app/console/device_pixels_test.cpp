// Writing tiles straight into a painter's pixels: only where that is what
// the painter would paint, at its offset and within its clip.
#include "app/console/device_pixels.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <array>
#include <functional>
#include <vector>

namespace {

const QRgb background = qRgb(16, 16, 16);
const QRgb ink = qRgb(200, 100, 50);

// A tile of 2 ink columns and 3 rows, its ink 1 column into it.
struct SmallTile {
    std::array<QRgb, 6> pixels{ink, ink, ink, ink, ink, ink};
    GlyphTiles::Tile tile;

    SmallTile() {
        tile.fits = true;
        tile.first_ink = 1;
        tile.ink_width = 2;
        tile.bits = pixels.data();
        tile.stride = 2;
    }
};

TEST(DevicePixels, OnlyWherePaintingIsAPlainCopy) {
    const struct {
        const char* what;
        QImage::Format format;
        std::function<void(QPainter&)> set_up;
        bool writable;
    } cases[] = {
        {"RGB32", QImage::Format_RGB32, [](QPainter&) {}, true},
        {"premultiplied ARGB32", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, true},
        {"moved by whole pixels", QImage::Format_RGB32, [](QPainter& p) { p.translate(3, -2); },
         true},
        {"16-bit pixels", QImage::Format_RGB16, [](QPainter&) {}, false},
        {"bytes in another order", QImage::Format_RGBX8888, [](QPainter&) {}, false},
        {"moved by half a pixel", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); },
         false},
        {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }, false},
        {"translucent", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"another blend", QImage::Format_RGB32,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, false},
    };
    for (const auto& c : cases) {
        QImage image(20, 10, c.format);
        QPainter painter(&image);
        c.set_up(painter);
        EXPECT_EQ(DevicePixels::of(painter).has_value(), c.writable) << c.what;
    }
}

TEST(DevicePixels, InkLandsAtThePaintersOffsetWithinItsClip) {
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(background);
    SmallTile first;
    SmallTile second;
    {
        QPainter painter(&image);
        painter.translate(1, 2);
        // The second tile's second column and the rows below the first are
        // outside the clip.
        painter.setClipRect(QRect(0, 0, 5, 2));
        const std::optional<DevicePixels> device = DevicePixels::of(painter);
        ASSERT_TRUE(device.has_value());
        const std::vector<PlacedTile> placed{{&first.tile, 0}, {&second.tile, 3}};
        device->write_ink(placed, QPoint(0, 0), 3);
    }
    // Columns: 1 (translation) + 0 + 1 (first ink) for the first tile, and
    // 1 + 3 + 1 for the second, whose column 6 is clipped; rows 2 and 3.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inked = (y == 2 || y == 3) && (x == 2 || x == 3 || x == 5);
            EXPECT_EQ(image.pixel(x, y), inked ? ink : background) << x << "," << y;
        }
    }
}

}  // namespace
