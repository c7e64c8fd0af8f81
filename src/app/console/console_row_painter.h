#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QRect>
#include <QRectF>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/console/console_rows.h"
#include "app/console/console_styles.h"

class QPainter;

// Draws the rows of one pane of the console as ConsoleRows lays them out, in
// cells: their glyphs in their colours, controls in reverse video, and the
// marks of the selection and of finding beneath.
//
// Everything is drawn through Qt's public text drawing: each row is shaped
// once into glyph runs (the console font's glyphs placed at their cells,
// and a cluster the font lacks laid out by QTextLayout in the font Qt falls
// back to, centred in its cells and narrowed to them if it is wider), kept
// while the row stays in sight, and drawn with QPainter::drawGlyphRun. Qt
// then blends glyphs grayscale or sub-pixel as the desktop's font settings
// ask, at any device pixel ratio, and keeps the glyphs' coverage in its own
// cache, which serves every colour alike: a frame costs the glyphs in sight,
// however many colours they come in.
class ConsoleRowPainter {
  public:
    ConsoleRowPainter(const ConsoleRows& rows, const ConsoleStyles& styles)
        : rows_(rows), styles_(styles) {}

    // Paints the rows of the pane that meet `dirty`, over the background
    // already filled in.
    void paint(QPainter& painter, const QRect& area, RowPosition top, const Highlights& highlights,
               const QRect& dirty) const;

    // Rows kept shaped at most; past it they are let go and shaped again as
    // they are drawn. A pane holds a few dozen.
    static constexpr std::size_t most_shaped_rows = 256;
    std::size_t shaped_rows() const { return shaped_.size(); }

  private:
    using Row = ConsoleRows::Row;

    // Glyphs of one font in one colour, placed from the row's left edge on
    // its baseline; or a control's caret letter, on its cell filled in the
    // control's colour; or a cluster's glyphs moved by `x` (narrowed by
    // `narrowed` into its cells).
    struct Piece {
        QGlyphRun glyphs;
        QColor pen;
        std::optional<QRectF> fill;
        QColor fill_colour;
        double x = 0;
        double narrowed = 1;
    };
    struct ShapedRow {
        std::vector<Piece> pieces;
    };
    // A cluster laid out by QTextLayout: its glyph runs from its origin on
    // the baseline, and how wide they are.
    struct ShapedCluster {
        QList<QGlyphRun> runs;
        double width = 0;
    };
    struct RowKey {
        std::uint64_t line;
        std::size_t begin;
        std::size_t end;
        auto operator<=>(const RowKey&) const = default;
    };
    struct ShapedEntry {
        RowKey key;
        ShapedRow row;
    };

    const ShapedRow& shaped(const Row& row) const;
    ShapedRow shape(const Row& row) const;
    void draw(QPainter& painter, const ShapedRow& row, int left, int baseline) const;
    void paint_marks(QPainter& painter, const Row& row, int left, int y,
                     const Highlights& highlights) const;
    void fill_columns(QPainter& painter, const Row& row, std::size_t from, std::size_t to, int left,
                      int y, const QColor& colour) const;
    // The console font's glyph for a code point past ASCII, 0 if it has none.
    quint32 glyph_in_font(const ConsoleStyles::Style& style, std::size_t font, char32_t code_point,
                          std::string_view bytes) const;
    const ShapedCluster& shaped_cluster(const ConsoleStyles::Style& style, std::size_t font,
                                        std::string_view bytes) const;
    void forget_if_restyled() const;

    const ConsoleRows& rows_;
    const ConsoleStyles& styles_;
    // What was shaped, for the styles and the first line held as of then
    // (dropped lines change the first line's text to the notice).
    mutable double shaped_point_size_ = 0;
    mutable std::uint64_t shaped_first_line_ = 0;
    // By key: a stream's new rows go at the end, and the rows of lines
    // long scrolled away are at the front, let go first.
    mutable std::vector<ShapedEntry> shaped_;
    mutable std::unordered_map<std::uint64_t, quint32> glyphs_;
    mutable std::unordered_map<std::string, ShapedCluster> clusters_;
};
