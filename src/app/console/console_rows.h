#pragma once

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

// What is marked on the text besides its colours.
struct Highlights {
    std::optional<TextRange> selection;
    const CaselessSearch* find = nullptr;  // every match in sight
    std::optional<TextRange> current_match;
};

// Lays out and hit-tests the rows of one pane of the console: rows from a
// top row downwards, as many as fit. Only the lines in sight are wrapped,
// through the row cache. ConsoleRowPainter draws them.
class ConsoleRows {
  public:
    // Room left of the text, as a text editor's margin.
    static constexpr int margin = 4;

    ConsoleRows(const Scrollback& text, RowCache& cache, const ConsoleStyles& styles)
        : text_(text), cache_(cache), styles_(styles) {}

    const Scrollback& text() const { return text_; }
    RowSpan span() const;
    std::uint64_t rows_of(std::uint64_t line) const { return cache_.rows(text_, line); }

    // The text position under a point of the pane (nearest character edge).
    TextPosition position_at(const QPoint& point, const QRect& area, RowPosition top) const;
    // Where a character is drawn, if it is in the pane.
    std::optional<QRect> character_rect(TextPosition position, const QRect& area,
                                        RowPosition top) const;
    // The row that holds a position.
    RowPosition row_of(TextPosition position) const;

    // A row as laid out: the columns of its line it holds.
    struct Row {
        std::uint64_t line;
        LineView text;
        std::size_t begin;
        std::size_t end;
        bool last_of_line;
    };

    Row row_at(RowPosition position) const;
    // Sixty-fourths of a pixel from the row's start to a column of it.
    std::int64_t x_of(const Row& row, std::size_t column) const;

  private:
    const Scrollback& text_;
    RowCache& cache_;
    const ConsoleStyles& styles_;
};
