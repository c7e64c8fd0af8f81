#include "app/console/console_row_painter.h"

#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

#include "app/console/characters.h"
#include "app/console/console_colours.h"
#include "app/console/line_wrap.h"
#include "app/console/scrollback_find.h"

namespace {

const QColor selection_colour("#264f78");
const QColor match_colour(match_fill.red, match_fill.green, match_fill.blue);
const QColor current_match_colour(current_match_fill.red, current_match_fill.green,
                                  current_match_fill.blue);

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

QGlyphRun one_glyph(const ConsoleStyles::Style& style, char c) {
    QGlyphRun run;
    run.setRawFont(style.glyphs);
    run.setGlyphIndexes({style.glyph_of.at(static_cast<unsigned char>(c))});
    run.setPositions({QPointF(0, 0)});
    return run;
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
// left to right, while it returns true; false when one returned false.
template <typename Piece>
bool for_each_piece(const ConsoleRows::Row& row, Piece&& piece) {
    const std::span<const TextRun> runs = row.text.runs;
    auto run = std::upper_bound(runs.begin(), runs.end(), row.begin,
                                [](std::size_t at, const TextRun& r) { return at < r.start; });
    if (run != runs.begin()) {
        --run;
    }
    for (std::size_t at = row.begin; at < row.end && run != runs.end(); ++run) {
        const std::size_t run_end = run + 1 != runs.end() ? (run + 1)->start : row.text.text.size();
        const std::size_t to = std::min(run_end, row.end);
        if (!piece(*run, at, to)) {
            return false;
        }
        at = to;
    }
    return true;
}

// Glyphs drawn on pixels of fewer or more bits than 8 a channel blend in
// those bits: tiles, drawn in 8, would round otherwise.
bool has_8_bit_channels(const QPaintDevice* device) {
    if (device == nullptr) {
        return false;
    }
    if (device->devType() == QInternal::Pixmap) {
        return device->depth() == 32;  // a raster pixmap of 32 bits is RGB32 or ARGB32
    }
    if (device->devType() != QInternal::Image) {
        return false;
    }
    return has_8_bit_channels(static_cast<const QImage*>(device)->format());
}

// A tile copied lands on whole pixels of the device as the glyph drawn
// would: nothing scales or turns what is painted.
bool copies_pixels_whole(const QPainter& painter) {
    return painter.paintEngine() != nullptr &&
           painter.paintEngine()->type() == QPaintEngine::Raster &&
           has_8_bit_channels(painter.paintEngine()->paintDevice()) &&
           whole_pixel_offset(painter).has_value();
}

// Marks are drawn beneath the glyphs, so rows with marks are drawn glyph by
// glyph; the tiles serve the common case, text streaming by unmarked.
bool no_marks_anywhere(const Highlights& highlights) {
    return !highlights.selection && !highlights.current_match &&
           (highlights.find == nullptr || highlights.find->empty());
}

}  // namespace

void ConsoleRowPainter::paint(QPainter& painter, const QRect& area, RowPosition top,
                              const Highlights& highlights, const QRect& dirty,
                              const QColor& background) const {
    const int height = styles_.row_height();
    const bool tiled = copies_pixels_whole(painter) && no_marks_anywhere(highlights);
    if (tiled) {
        tiles_.use(styles_, background);
    }
    // With a row more on each side: a glyph may reach a little into the
    // rows next to its own.
    const int first = std::max(0, (dirty.top() - area.top()) / height - 1);
    const int last_y = std::min(area.bottom(), dirty.bottom() + height);
    const RowSpan lines = rows_.span();
    const RowPosition start = moved_by_rows(lines, top, 0);
    RowPosition position = moved_by_rows(lines, start, first);
    if (rows_between(lines, start, position, first) != static_cast<std::uint64_t>(first)) {
        return;  // the text ends above
    }
    const int left = area.left() + ConsoleRows::margin;
    const std::optional<DevicePixels> device = tiled ? DevicePixels::of(painter) : std::nullopt;
    // Rows copied from tiles go first: a copy covers its whole row, and the
    // ink of a drawn row may reach into the rows beside it.
    drawn_.clear();
    for (int y = area.top() + first * height; y < area.bottom() && y <= last_y; y += height) {
        const Row row = rows_.row_at(position);
        if (!tiled || !paint_from_tiles(painter, device, row, left, y, background.rgb())) {
            drawn_.emplace_back(row, y);
        }
        const RowPosition next = moved_by_rows(lines, position, 1);
        if (next == position) {
            break;
        }
        position = next;
    }
    for (const auto& [row, y] : drawn_) {
        paint_row(painter, row, left, y, highlights);
    }
}

void ConsoleRowPainter::paint_row(QPainter& painter, const Row& row, int left, int y,
                                  const Highlights& highlights) const {
    paint_marks(painter, row, left, y, highlights);
    std::int64_t x = 0;
    for_each_piece(row, [&](const TextRun& run, std::size_t from, std::size_t to) {
        x = draw_piece(painter, row, from, to, run, x, left, y + styles_.ascent());
        return true;
    });
}

// Copies the row from tiles when every character of it (printable ASCII,
// or past ASCII in the console's font) has a tile; otherwise draws nothing
// and leaves the row to paint_row. The ink goes straight into the device's
// pixels where it can, else the row, when no two glyphs' ink meets, is
// composed apart and drawn.
bool ConsoleRowPainter::paint_from_tiles(QPainter& painter,
                                         const std::optional<DevicePixels>& device, const Row& row,
                                         int left, int y, QRgb background) const {
    placed_.clear();
    characters_.clear();
    std::int64_t x = 0;
    const bool all_tiled =
        for_each_piece(row, [&](const TextRun& run, std::size_t from, std::size_t to) {
            const QRgb colour = styles_.colour(run).rgba();
            const std::int64_t advance = styles_.advance(run.tag);
            const std::string_view text = row.text.text;
            for (std::size_t length = 0; from < to; from += length, x += advance) {
                length = character_length(text, from);
                const GlyphTiles::Tile* tile =
                    tiles_.tile(run.tag, text.substr(from, length), colour,
                                static_cast<int>(x % sixty_fourths));
                if (tile == nullptr) {
                    return false;
                }
                if (!tile->blank()) {
                    placed_.push_back({tile, static_cast<int>(x / sixty_fourths)});
                    characters_.push_back({&run, from, length, x});
                }
            }
            return true;
        });
    if (!all_tiled) {
        return false;
    }
    if (device) {
        return write_tiles(painter, *device, row, left, y);
    }
    int width = 0;
    if (!compose_tiles(placed_, background, strip_, width)) {
        return false;
    }
    if (width > 0) {
        painter.drawImage(QPoint(left - GlyphTiles::margin, y), strip_,
                          QRect(0, 0, width, styles_.row_height()));
    }
    return true;
}

// Writes the row's tiles into the device, but for glyphs whose ink meets
// ink before them: drawing the row blends such a glyph onto the pixels
// there, so it is drawn in its turn, onto the tiles written so far. False,
// with nothing painted, when so many meet that drawing the row costs less.
bool ConsoleRowPainter::write_tiles(QPainter& painter, const DevicePixels& device, const Row& row,
                                    int left, int y) const {
    constexpr std::size_t most_meeting = 8;
    if (!find_meeting_ink(placed_, most_meeting, meeting_)) {
        return false;
    }
    const QPoint at(left - GlyphTiles::margin, y);
    const std::span<const PlacedTile> placed = placed_;
    std::size_t written = 0;
    for (const std::size_t i : meeting_) {
        device.write_ink(placed.subspan(written, i - written), at, styles_.row_height());
        const Character& glyph = characters_[i];
        draw_piece(painter, row, glyph.from, glyph.from + glyph.length, *glyph.run, glyph.x, left,
                   y + styles_.ascent());
        written = i + 1;
    }
    device.write_ink(placed.subspan(written), at, styles_.row_height());
    return true;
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

// Fills the cells of the columns from `from` to `to` that lie in the row; a
// selected LF shows as one more cell after the line's last row.
void ConsoleRowPainter::fill_columns(QPainter& painter, const Row& row, std::size_t from,
                                     std::size_t to, int left, int y, const QColor& colour) const {
    const std::size_t end = row.last_of_line ? row.end + 1 : row.end;
    from = std::max(from, row.begin);
    to = std::min(to, end);
    if (from >= to) {
        return;
    }
    const std::int64_t x_from = rows_.x_of(row, from);
    std::int64_t x_to = rows_.x_of(row, std::min(to, row.end));
    if (to > row.end) {
        x_to += styles_.advance(ColourTag::white);
    }
    painter.fillRect(QRectF(left + pixels(x_from), y, pixels(x_to - x_from), styles_.row_height()),
                     colour);
}

std::int64_t ConsoleRowPainter::draw_piece(QPainter& painter, const Row& row, std::size_t from,
                                           std::size_t to, const TextRun& run, std::int64_t x,
                                           int left, int baseline) const {
    const ConsoleStyles::Style& style = styles_.style(run.tag);
    const QColor colour = styles_.colour(run);
    const std::int64_t advance = styles_.advance(run.tag);
    const std::string_view text = row.text.text;
    QList<quint32> glyphs;
    QList<QPointF> places;
    glyphs.reserve(static_cast<qsizetype>(to - from));
    places.reserve(static_cast<qsizetype>(to - from));
    for (std::size_t length = 0; from < to; from += length) {
        const char c = text[from];
        length = character_length(text, from);
        const std::int64_t step = character_advance(c, advance, x);
        if (is_printable_ascii(c)) {
            // A blank space is only room.
            if (c != ' ' || !style.blank_space) {
                glyphs.append(style.glyph_of.at(static_cast<unsigned char>(c)));
                places.append(QPointF(pixels(x), 0));
            }
        } else if (length > 1) {
            draw_character(painter, style, colour, text.substr(from, length), x, left, baseline,
                           glyphs, places);
        } else if (c != '\t' && c != '\r') {
            draw_special(painter, style, colour, c, QPointF(left + pixels(x), baseline),
                         pixels(step));
        }
        x += step;
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun glyph_run;
        glyph_run.setRawFont(style.glyphs);
        glyph_run.setGlyphIndexes(glyphs);
        glyph_run.setPositions(places);
        painter.setPen(colour);
        painter.drawGlyphRun(QPointF(left, baseline), glyph_run);
    }
    return x;
}

// A character past ASCII joins the glyph run when the console font has it;
// otherwise it is drawn on its own, in a font Qt falls back to.
void ConsoleRowPainter::draw_character(QPainter& painter, const ConsoleStyles::Style& style,
                                       const QColor& colour, std::string_view bytes, std::int64_t x,
                                       int left, int baseline, QList<quint32>& glyphs,
                                       QList<QPointF>& places) const {
    const QString character = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QList<quint32> found = style.glyphs.glyphIndexesForString(character);
    if (found.size() == 1 && found[0] != 0) {
        glyphs.append(found[0]);
        places.append(QPointF(pixels(x), 0));
        return;
    }
    painter.setPen(colour);
    painter.setFont(style.font);
    painter.drawText(QPointF(left + pixels(x), baseline), character);
}

void ConsoleRowPainter::draw_special(QPainter& painter, const ConsoleStyles::Style& style,
                                     const QColor& colour, char c, const QPointF& at,
                                     double width) const {
    if (is_control(c)) {
        painter.fillRect(QRectF(at.x(), at.y() - styles_.ascent(), width, styles_.row_height()),
                         colour);
        painter.setPen(Qt::black);
        painter.drawGlyphRun(at, one_glyph(style, caret_letter(c)));
        return;
    }
    // A byte that starts no valid UTF-8, which only the client's own texts
    // could hold.
    painter.setPen(colour);
    painter.setFont(style.font);
    painter.drawText(at, QString(QChar::ReplacementCharacter));
}
