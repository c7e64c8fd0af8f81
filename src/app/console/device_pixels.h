#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <optional>
#include <span>

#include "app/console/glyph_tiles.h"

class QPainter;

// Pixels of 8 bits a channel, 32 bits each, which tiles drawn in RGB32 are
// exactly, and which Qt blends glyphs in as it draws tiles.
bool has_8_bit_channels(QImage::Format format);

// The painter's move to its device in whole pixels, or nothing when it
// scales, turns or moves by a part of a pixel.
std::optional<QPoint> whole_pixel_offset(const QPainter& painter);

// The pixels a painter paints on, when tiles can be written into them
// straight: the painter draws on an image of 32-bit opaque pixels with
// Qt's raster engine, moves what it paints by whole pixels and blends
// nothing. Writing a row's ink there costs far less than composing the row
// with its background in an image of its own and copying that: most of a
// row is background, which is filled in already.
class DevicePixels {
  public:
    // The painter's pixels as it paints now, or nothing when they cannot be
    // written straight. Holds until the painter's clip or device changes.
    static std::optional<DevicePixels> of(QPainter& painter);

    // Writes the ink of tiles placed in a row whose column 0 is at `at` (in
    // the painter's coordinates), `height` pixels high, within the clip.
    // Between the glyphs the pixels are left as they are: the background.
    void write_ink(std::span<const PlacedTile> placed, QPoint at, int height) const;

  private:
    DevicePixels(QImage& image, QPoint offset, QRegion clip);

    QRgb* bits_;
    qsizetype stride_;
    QPoint offset_;  // from the painter's coordinates to the image's
    QRegion clip_;   // in the image's coordinates
};
