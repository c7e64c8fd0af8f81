#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>
#include <string_view>

#include "app/console/caseless_search.h"
#include "app/console/console_styles.h"
#include "app/console/row_cache.h"
#include "app/console/row_position.h"
#include "app/console/scrollback.h"
#include "app/console/text_position.h"

class QPainter;

// What is marked on the text besides its colours.
struct Highlights {
    std::optional<TextRange> selection;
    const CaselessSearch* find = nullptr;  // every match in sight
    std::optional<TextRange> current_match;
};

// Lays out, draws and hit-tests the rows of one pane of the console: rows
// from a top row downwards, as many as fit. Only the lines in sight are
// wrapped, through the row cache.
class ConsoleRows {
  public:
    // Room left of the text, as a text editor's margin.
    static constexpr int margin = 4;

    ConsoleRows(const Scrollback& text, RowCache& cache, const ConsoleStyles& styles)
        : text_(text), cache_(cache), styles_(styles) {}

    RowSpan span() const;
    std::uint64_t rows_of(std::uint64_t line) const { return cache_.rows(text_, line); }

    // Paints the rows of the pane that meet `dirty`.
    void paint(QPainter& painter, const QRect& area, RowPosition top, const Highlights& highlights,
               const QRect& dirty) const;
    // The text position under a point of the pane (nearest character edge).
    TextPosition position_at(const QPoint& point, const QRect& area, RowPosition top) const;
    // Where a character is drawn, if it is in the pane.
    std::optional<QRect> character_rect(TextPosition position, const QRect& area,
                                        RowPosition top) const;
    // The row that holds a position.
    RowPosition row_of(TextPosition position) const;

  private:
    struct Row {
        std::uint64_t line;
        LineView text;
        std::size_t begin;
        std::size_t end;
        bool last_of_line;
    };

    Row row_at(RowPosition position) const;
    void paint_row(QPainter& painter, const Row& row, int left, int y,
                   const Highlights& highlights) const;
    void paint_marks(QPainter& painter, const Row& row, int left, int y,
                     const Highlights& highlights) const;
    void fill_columns(QPainter& painter, const Row& row, std::size_t from, std::size_t to, int left,
                      int y, const QColor& colour) const;
    std::int64_t x_of(const Row& row, std::size_t column) const;
    std::int64_t draw_piece(QPainter& painter, const Row& row, std::size_t from, std::size_t to,
                            const TextRun& run, std::int64_t x, int left, int baseline) const;
    void draw_character(QPainter& painter, const ConsoleStyles::Style& style, const QColor& colour,
                        std::string_view bytes, std::int64_t x, int left, int baseline,
                        QList<quint32>& glyphs, QList<QPointF>& places) const;
    void draw_special(QPainter& painter, const ConsoleStyles::Style& style, const QColor& colour,
                      char c, const QPointF& at, double width) const;

    const Scrollback& text_;
    RowCache& cache_;
    const ConsoleStyles& styles_;
};
