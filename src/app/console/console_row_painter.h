#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/console/console_rows.h"
#include "app/console/console_styles.h"
#include "app/console/device_pixels.h"
#include "app/console/glyph_tiles.h"

class QPainter;

// Draws the rows of one pane of the console as ConsoleRows lays them out:
// their glyphs in their colours, controls in reverse video, and the marks of
// the selection and of finding beneath. A row of ASCII text without marks is
// copied from glyph tiles where that gives the same pixels.
class ConsoleRowPainter {
  public:
    ConsoleRowPainter(const ConsoleRows& rows, const ConsoleStyles& styles)
        : rows_(rows), styles_(styles) {}

    // Paints the rows of the pane that meet `dirty`, over the background
    // already filled in.
    void paint(QPainter& painter, const QRect& area, RowPosition top, const Highlights& highlights,
               const QRect& dirty, const QColor& background) const;

  private:
    using Row = ConsoleRows::Row;

    void paint_row(QPainter& painter, const Row& row, int left, int y,
                   const Highlights& highlights) const;
    bool paint_from_tiles(QPainter& painter, const std::optional<DevicePixels>& device,
                          const Row& row, int left, int y, QRgb background) const;
    bool write_tiles(QPainter& painter, const DevicePixels& device, const Row& row, int left,
                     int y) const;
    void paint_marks(QPainter& painter, const Row& row, int left, int y,
                     const Highlights& highlights) const;
    void fill_columns(QPainter& painter, const Row& row, std::size_t from, std::size_t to, int left,
                      int y, const QColor& colour) const;
    std::int64_t draw_piece(QPainter& painter, const Row& row, std::size_t from, std::size_t to,
                            const TextRun& run, std::int64_t x, int left, int baseline) const;
    void draw_character(QPainter& painter, const ConsoleStyles::Style& style, const QColor& colour,
                        std::string_view bytes, std::int64_t x, int left, int baseline,
                        QList<quint32>& glyphs, QList<QPointF>& places) const;
    void draw_special(QPainter& painter, const ConsoleStyles::Style& style, const QColor& colour,
                      char c, const QPointF& at, double width) const;

    const ConsoleRows& rows_;
    const ConsoleStyles& styles_;
    // Caches of drawing, kept from frame to frame.
    mutable GlyphTiles tiles_;
    // A row's glyphs with ink, as tiles and as the characters drawn.
    struct Character {
        const TextRun* run;
        std::size_t from;
        std::size_t length;
        std::int64_t x;
    };
    mutable std::vector<PlacedTile> placed_;
    mutable std::vector<Character> characters_;
    mutable std::vector<std::size_t> meeting_;  // of them, those whose ink meets ink before
    mutable QImage strip_;
    mutable std::vector<std::pair<Row, int>> drawn_;  // rows left to draw, and their tops
};
