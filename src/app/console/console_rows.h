#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <string_view>

#include "app/console/caseless_search.h"
#include "app/console/console_styles.h"
#include "app/console/row_cache.h"
#include "app/console/row_cells.h"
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

    // The text position under a point of the pane: the nearest edge
    // between clusters, as a click or a drag selects (the left half of a
    // wide cell is before its character, the right half after).
    TextPosition position_at(const QPoint& point, const QRect& area, RowPosition top) const;
    // The cluster whose cells hold the pixel at a point of the pane, as a
    // link is clicked; none past the end of a row's text.
    std::optional<TextPosition> cluster_under(const QPoint& point, const QRect& area,
                                              RowPosition top) const;
    // Where a cluster is drawn (its cells), if it is in the pane.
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
    // Sixty-fourths of a pixel from the row's start to a column of it; a
    // column inside a cluster counts from the cluster's end, or from its
    // start when `before_cluster`.
    std::int64_t x_of(const Row& row, std::size_t column, bool before_cluster = false) const;

  private:
    RowCells cells_of(const Row& row) const;
    // The row under a point's y (the last one when the text ends above
    // the point), and the point's x from its start in 1/64.
    struct RowUnder {
        Row row;
        std::int64_t x;
        bool below_text;
    };
    RowUnder row_under(const QPoint& point, const QRect& area, RowPosition top) const;

    const Scrollback& text_;
    RowCache& cache_;
    const ConsoleStyles& styles_;
};
