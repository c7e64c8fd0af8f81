/*
 * Copies the ink of ready-drawn glyph tiles straight into the memory of the image a QPainter
 * paints on. Such writes go past the painter, so nothing it would do to them happens by itself.
 * DevicePixels::of therefore tests that the painter would change nothing but the place, and
 * gathers its offset and clip in image coordinates. write_ink then applies both by hand to each
 * tile. When a test fails the caller gets nothing and has to paint another way.
 */
#include "app/console/device_pixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

bool has_8_bit_channels(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

std::optional<QPoint> whole_pixel_offset(const QPainter& painter) {
    const QTransform transform = painter.deviceTransform();
    // The transform types are ordered by complexity, so anything above TxTranslate scales, turns,
    // shears or projects. A move of 12.0 passes, one of 12.5 does not.
    if (transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy())) {
        return std::nullopt;
    }
    return QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
}

namespace {

// Copies a glyph's row of pixels, a few pixels wide, four (or two) at a
// time, the last move overlapping the one before: pixels written twice get
// the same value, and a move costs less than a pixel in a loop or a call.
void copy_pixels(QRgb* target, const QRgb* source, int count) {
    constexpr std::size_t four = 4 * sizeof(QRgb);
    constexpr std::size_t two = 2 * sizeof(QRgb);
    if (count >= 4) {
        // For 9 pixels the loop moves 0-3 and 4-7, and the last move takes 5-8. For exactly 4 the
        // loop does not run.
        for (int at = 0; at + 4 < count; at += 4) {
            std::memcpy(target + at, source + at, four);
        }
        std::memcpy(target + count - 4, source + count - 4, four);
    } else if (count >= 2) {
        std::memcpy(target, source, two);
        std::memcpy(target + count - 2, source + count - 2, two);
    } else if (count == 1) {
        *target = *source;
    }
}

}  // namespace

std::optional<DevicePixels> DevicePixels::of(QPainter& painter) {
    QPaintEngine* const engine = painter.paintEngine();
    // These tests must come before the cast below, which is valid only for a device that is a
    // QImage.
    if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
        engine->paintDevice() == nullptr || engine->paintDevice()->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto& image = *static_cast<QImage*>(engine->paintDevice());
    if (!has_8_bit_channels(image.format()) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0) {
        return std::nullopt;
    }
    const std::optional<QPoint> offset = whole_pixel_offset(painter);
    if (!offset) {
        return std::nullopt;
    }
    // What the painter may paint: the part of the device being painted
    // (none given is all of it), and the painter's own clip.
    QRegion clip(image.rect());
    if (const QRegion system = engine->systemClip(); !system.isEmpty()) {
        clip &= system;
    }
    if (painter.hasClipping()) {
        // clipRegion() is in the painter's coordinates, while the system clip is already in the
        // device's. Adding the offset is enough, as the transform is known to be a pure move.
        clip &= painter.clipRegion().translated(*offset);
    }
    return DevicePixels(image, *offset, std::move(clip));
}

// The stride is kept in pixels, as rows are reached by QRgb pointer arithmetic. Only a pointer to
// the pixels is kept, so the image must outlive this object.
DevicePixels::DevicePixels(QImage& image, QPoint offset, QRegion clip)
    : bits_(reinterpret_cast<QRgb*>(image.bits())),
      stride_(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
      offset_(offset),
      clip_(std::move(clip)) {}

// Rows of a tile are read up to `height` - 1 unchecked, so each tile with ink must have at least
// that many.
void DevicePixels::write_ink(std::span<const PlacedTile> placed, QPoint at, int height) const {
    const QPoint origin = at + offset_;
    for (const QRect& allowed : clip_) {
        const int top = std::max(allowed.top(), origin.y());
        const int bottom = std::min(allowed.bottom(), origin.y() + height - 1);
        for (const PlacedTile& place : placed) {
            const GlyphTiles::Tile& tile = *place.tile;
            const int ink = origin.x() + place.pixel + tile.first_ink;
            const int from = std::max(ink, allowed.left());
            // `to` is one past the last column, while QRect's right() is the last column itself,
            // hence the + 1. Ink 6 wide at 10, allowed columns 12 to 13: from is 12, to is 14, and
            // two pixels are copied from the tile's column 2 on.
            const int to = std::min(ink + tile.ink_width, allowed.right() + 1);
            for (int y = top; y <= bottom && from < to; ++y) {
                copy_pixels(bits_ + y * stride_ + from,
                            tile.bits + (y - origin.y()) * tile.stride + (from - ink), to - from);
            }
        }
    }
}
