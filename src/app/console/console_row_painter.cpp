#include "app/console/console_row_painter.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "app/console/cell_layout.h"
#include "app/console/console_colours.h"
#include "app/console/line_wrap.h"
#include "app/console/scrollback_find.h"
#include "net/utf8_text.h"

namespace {

const QColor selection_colour("#264f78");
const QColor match_colour(match_fill.red, match_fill.green, match_fill.blue);
const QColor current_match_colour(current_match_fill.red, current_match_fill.green,
                                  current_match_fill.blue);

// The clusters and glyphs shaped in a frame of new rows stay few; past
// these they are let go and shaped again as met.
constexpr std::size_t most_glyphs = 1 << 14;
constexpr std::size_t most_clusters = 1 << 12;

bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// A control shows as its caret letter in reverse video, in one cell: ESC as
// '['. The fonts' control pictures cannot be relied on to exist. Tabs and
// CRs show as room (none for a CR) instead.
char caret_letter(char control) {
    return static_cast<char>(static_cast<unsigned char>(control) ^ 0x40);
}

std::size_t font_of(ColourTag tag) {
    return tag == ColourTag::debug ? 1 : 0;
}

// The code point of a cluster that is one code point, or none.
std::optional<char32_t> single_code_point(std::string_view bytes) {
    const std::size_t length = utf8_sequence(bytes).length;
    if (length == 0 || length != bytes.size()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(bytes[i]) & 0x3f; };
    const auto lead = static_cast<char32_t>(static_cast<unsigned char>(bytes[0]));
    switch (length) {
        case 2:
            return (lead & 0x1f) << 6 | byte(1);
        case 3:
            return (lead & 0x0f) << 12 | byte(1) << 6 | byte(2);
        case 4:
            return (lead & 0x07) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
        default:
            return std::nullopt;
    }
}

// The columns of a line a range covers; past the line's length when the
// range goes on past its LF.
std::optional<std::pair<std::size_t, std::size_t>> columns_on(const TextRange& range,
                                                              std::uint64_t line,
                                                              std::size_t length) {
    if (range.empty() || line < range.begin.line || line > range.end.line) {
        return std::nullopt;
    }
    const std::size_t from = line == range.begin.line ? range.begin.column : 0;
    const std::size_t to = line == range.end.line ? range.end.column : length + 1;
    return std::pair{from, to};
}

// Calls `piece(run, from, to)` for each stretch of the row in one colour run,
// left to right.
template <typename Piece>
void for_each_piece(const ConsoleRows::Row& row, Piece&& piece) {
    const std::span<const TextRun> runs = row.text.runs;
    auto run = std::upper_bound(runs.begin(), runs.end(), row.begin,
                                [](std::size_t at, const TextRun& r) { return at < r.start; });
    if (run != runs.begin()) {
        --run;
    }
    for (std::size_t at = row.begin; at < row.end && run != runs.end(); ++run) {
        const std::size_t run_end = run + 1 != runs.end() ? (run + 1)->start : row.text.text.size();
        const std::size_t to = std::min(run_end, row.end);
        piece(*run, at, to);
        at = to;
    }
}

bool has_marks(const Highlights& highlights) {
    return highlights.selection || highlights.current_match ||
           (highlights.find != nullptr && !highlights.find->empty());
}

}  // namespace

void ConsoleRowPainter::paint(QPainter& painter, const QRect& area, RowPosition top,
                              const Highlights& highlights, const QRect& dirty) const {
    forget_if_restyled();
    const int height = styles_.row_height();
    // With a row more on each side: a glyph may reach a little into the
    // rows next to its own.
    const int first = std::max(0, (dirty.top() - area.top()) / height - 1);
    const int last_y = std::min(area.bottom(), dirty.bottom() + height);
    const RowSpan lines = rows_.span();
    const RowPosition start = moved_by_rows(lines, top, 0);
    const RowPosition first_position = moved_by_rows(lines, start, first);
    if (rows_between(lines, start, first_position, first) != static_cast<std::uint64_t>(first)) {
        return;  // the text ends above
    }
    const int left = area.left() + ConsoleRows::margin;
    // The marks of every row first, then the glyphs: ink that reaches into
    // the next row lies over its marks, not under them.
    const bool marked = has_marks(highlights);
    for (int pass = marked ? 0 : 1; pass < 2; ++pass) {
        RowPosition position = first_position;
        for (int y = area.top() + first * height; y < area.bottom() && y <= last_y; y += height) {
            const Row row = rows_.row_at(position);
            if (pass == 0) {
                paint_marks(painter, row, left, y, highlights);
            } else {
                draw(painter, shaped(row), left, y + styles_.ascent());
            }
            const RowPosition next = moved_by_rows(lines, position, 1);
            if (next == position) {
                break;
            }
            position = next;
        }
    }
}

void ConsoleRowPainter::forget_if_restyled() const {
    const std::uint64_t first_line = rows_.span().first_line;
    if (shaped_point_size_ != styles_.point_size() || shaped_first_line_ != first_line) {
        if (shaped_point_size_ != styles_.point_size()) {
            glyphs_.clear();
            clusters_.clear();
        }
        shaped_.clear();
        shaped_point_size_ = styles_.point_size();
        shaped_first_line_ = first_line;
    }
}

const ConsoleRowPainter::ShapedRow& ConsoleRowPainter::shaped(const Row& row) const {
    const RowKey key{row.line, row.begin, row.end};
    const auto place = [&] {
        return std::lower_bound(
            shaped_.begin(), shaped_.end(), key,
            [](const ShapedEntry& entry, const RowKey& wanted) { return entry.key < wanted; });
    };
    auto at = place();
    if (at != shaped_.end() && at->key == key) {
        return at->row;
    }
    if (shaped_.size() >= most_shaped_rows) {
        shaped_.erase(shaped_.begin(),
                      shaped_.begin() + static_cast<std::ptrdiff_t>(shaped_.size() / 2));
        at = place();
    }
    return shaped_.insert(at, ShapedEntry{key, shape(row)})->row;
}

ConsoleRowPainter::ShapedRow ConsoleRowPainter::shape(const Row& row) const {
    ShapedRow shaped;
    const std::string_view text = row.text.text;
    std::int64_t x = 0;
    for_each_piece(row, [&](const TextRun& run, std::size_t from, std::size_t to) {
        const ConsoleStyles::Style& style = styles_.style(run.tag);
        const std::size_t font = font_of(run.tag);
        const QColor colour = styles_.colour(run);
        const std::int64_t advance = styles_.advance(run.tag);
        QList<quint32> glyphs;
        QList<QPointF> places;
        glyphs.reserve(static_cast<qsizetype>(to - from));
        places.reserve(static_cast<qsizetype>(to - from));
        while (from < to) {
            const char c = text[from];
            const Cluster cluster = cluster_at(text, from);
            const std::int64_t step = cluster_advance(c, cluster, advance, x);
            const std::string_view bytes = text.substr(from, cluster.length);
            if (cluster.length == 1 && c >= 0x20 && c < 0x7f) {
                // A blank space is only room.
                if (c != ' ' || !style.blank_space) {
                    glyphs.append(style.glyph_of.at(static_cast<unsigned char>(c)));
                    places.append(QPointF(pixels(x), 0));
                }
            } else if (cluster.length == 1 && is_control(c)) {
                if (c != '\t' && c != '\r') {
                    QGlyphRun letter;
                    letter.setRawFont(style.glyphs);
                    letter.setGlyphIndexes(
                        {style.glyph_of.at(static_cast<unsigned char>(caret_letter(c)))});
                    letter.setPositions({QPointF(pixels(x), 0)});
                    shaped.pieces.push_back(
                        {letter, Qt::black,
                         QRectF(pixels(x), -styles_.ascent(), pixels(step), styles_.row_height()),
                         colour});
                }
            } else {
                const std::optional<char32_t> point = single_code_point(bytes);
                const quint32 glyph =
                    point ? glyph_in_font(style, font, *point, bytes) : quint32{0};
                if (glyph != 0) {
                    // Centred in its cells: a wide character that the
                    // console's font draws one cell wide.
                    const double spare = pixels(step - advance);
                    glyphs.append(glyph);
                    places.append(QPointF(pixels(x) + std::max(0.0, spare / 2), 0));
                } else {
                    // Not in the console's font, or more than one code
                    // point: Qt lays the cluster out in the fonts that have it.
                    const ShapedCluster& laid_out = shaped_cluster(style, font, bytes);
                    const double room = pixels(step);
                    const double narrowed =
                        laid_out.width > room && laid_out.width > 0 ? room / laid_out.width : 1;
                    const double offset =
                        pixels(x) + std::max(0.0, (room - laid_out.width * narrowed) / 2);
                    for (const QGlyphRun& part : laid_out.runs) {
                        shaped.pieces.push_back({part, colour, std::nullopt, {}, offset, narrowed});
                    }
                }
            }
            x += step;
            from += cluster.length;
        }
        if (!glyphs.isEmpty()) {
            QGlyphRun glyph_run;
            glyph_run.setRawFont(style.glyphs);
            glyph_run.setGlyphIndexes(glyphs);
            glyph_run.setPositions(places);
            shaped.pieces.push_back({glyph_run, colour, std::nullopt, {}, 0, 1});
        }
    });
    return shaped;
}

void ConsoleRowPainter::draw(QPainter& painter, const ShapedRow& row, int left,
                             int baseline) const {
    const QPointF origin(left, baseline);
    for (const Piece& piece : row.pieces) {
        if (piece.fill) {
            painter.fillRect(piece.fill->translated(origin), piece.fill_colour);
        }
        if (painter.pen().color() != piece.pen) {
            painter.setPen(piece.pen);
        }
        if (piece.narrowed != 1) {
            painter.save();
            painter.translate(origin + QPointF(piece.x, 0));
            painter.scale(piece.narrowed, 1);
            painter.drawGlyphRun(QPointF(0, 0), piece.glyphs);
            painter.restore();
        } else {
            painter.drawGlyphRun(origin + QPointF(piece.x, 0), piece.glyphs);
        }
    }
}

void ConsoleRowPainter::paint_marks(QPainter& painter, const Row& row, int left, int y,
                                    const Highlights& highlights) const {
    if (highlights.find != nullptr && !highlights.find->empty()) {
        // Matches that begin or end outside the row still show in it.
        const std::size_t reach = highlights.find->size() - 1;
        const std::size_t from = row.begin - std::min(row.begin, reach);
        const std::size_t to = std::min(row.text.text.size(), row.end + reach);
        for (const auto& [begin, end] :
             matches_in_line(row.text.text.substr(from, to - from), *highlights.find)) {
            fill_columns(painter, row, from + begin, from + end, left, y, match_colour);
        }
    }
    const std::size_t length = row.text.text.size();
    if (highlights.current_match) {
        if (const auto columns = columns_on(*highlights.current_match, row.line, length)) {
            fill_columns(painter, row, columns->first, columns->second, left, y,
                         current_match_colour);
        }
    }
    if (highlights.selection) {
        if (const auto columns = columns_on(*highlights.selection, row.line, length)) {
            fill_columns(painter, row, columns->first, columns->second, left, y, selection_colour);
        }
    }
}

// Fills the cells of the clusters from `from` to `to` that lie in the row,
// whole: a match that begins or ends inside a cluster marks all of it. A
// selected LF shows as one more cell after the line's last row.
void ConsoleRowPainter::fill_columns(QPainter& painter, const Row& row, std::size_t from,
                                     std::size_t to, int left, int y, const QColor& colour) const {
    const std::size_t end = row.last_of_line ? row.end + 1 : row.end;
    from = std::max(from, row.begin);
    to = std::min(to, end);
    if (from >= to) {
        return;
    }
    const std::int64_t x_from = rows_.x_of(row, from, true);
    std::int64_t x_to = rows_.x_of(row, std::min(to, row.end));
    if (to > row.end) {
        x_to += styles_.advance(ColourTag::white);
    }
    painter.fillRect(QRectF(left + pixels(x_from), y, pixels(x_to - x_from), styles_.row_height()),
                     colour);
}

quint32 ConsoleRowPainter::glyph_in_font(const ConsoleStyles::Style& style, std::size_t font,
                                         char32_t code_point, std::string_view bytes) const {
    const std::uint64_t key = std::uint64_t{font} << 32 | code_point;
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    if (glyphs_.size() >= most_glyphs) {
        glyphs_.clear();
    }
    const QList<quint32> found = style.glyphs.glyphIndexesForString(
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const quint32 glyph = found.size() == 1 ? found[0] : 0;
    glyphs_.emplace(key, glyph);
    return glyph;
}

// QTextLayout finds a font for what the console's font lacks, as every Qt
// text widget does, and shapes a cluster of several code points (a letter
// and its accents, an emoji sequence) as one.
const ConsoleRowPainter::ShapedCluster& ConsoleRowPainter::shaped_cluster(
    const ConsoleStyles::Style& style, std::size_t font, std::string_view bytes) const {
    std::string key(1, static_cast<char>(font));
    key.append(bytes);
    if (const auto found = clusters_.find(key); found != clusters_.end()) {
        return found->second;
    }
    if (clusters_.size() >= most_clusters) {
        clusters_.clear();
    }
    QTextLayout layout(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())),
                       style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedCluster shaped;
    if (line.isValid()) {
        shaped.width = line.naturalTextWidth();
        // From the layout's top to the baseline of its one line.
        const double baseline = line.y() + line.ascent();
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> places = run.positions();
            for (QPointF& place : places) {
                place.ry() -= baseline;
            }
            run.setPositions(places);
            shaped.runs.append(run);
        }
    }
    return clusters_.emplace(std::move(key), std::move(shaped)).first->second;
}
