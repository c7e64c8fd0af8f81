#include "app/console/glyph_tiles.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>

#include "app/console/characters.h"

namespace {

// Glyphs whose drawings tell apart the places within a pixel that Qt does.
constexpr std::array<char, 5> probes{'W', '@', 'g', 'M', 'x'};

struct Ink {
    int first_column = 0;
    int last_column = -1;
    int first_row = 0;
    int last_row = -1;
};

Ink ink_in(const QImage& image, QRgb background) {
    Ink ink{image.width(), -1, image.height(), -1};
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xffffff) != (background & 0xffffff)) {
                ink.first_column = std::min(ink.first_column, x);
                ink.last_column = std::max(ink.last_column, x);
                ink.first_row = std::min(ink.first_row, y);
                ink.last_row = std::max(ink.last_row, y);
            }
        }
    }
    return ink;
}

// The code point of a valid UTF-8 sequence of two to four bytes.
char32_t code_point_of(std::string_view bytes) {
    char32_t code_point = static_cast<unsigned char>(bytes[0]) & (0x7fU >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        code_point = (code_point << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3fU);
    }
    return code_point;
}

}  // namespace

void GlyphTiles::use(const ConsoleStyles& styles, const QColor& background) {
    new_this_frame_ = 0;
    if (styles_ == &styles && point_size_ == styles.point_size() && background_ == background) {
        // Let go here, between frames, never while a row holds tiles.
        if (tiles_.size() >= max_tiles || glyphs_.size() >= max_tiles) {
            let_go();
        }
        return;
    }
    styles_ = &styles;
    point_size_ = styles.point_size();
    background_ = background;
    let_go();
    fonts_ = {};
}

void GlyphTiles::let_go() {
    tiles_.clear();
    glyphs_.clear();
    recent_.fill({});
}

const GlyphTiles::Tile* GlyphTiles::tile(ColourTag tag, std::string_view character, QRgb colour,
                                         int fraction) {
    if (styles_ == nullptr || character.empty()) {
        return nullptr;
    }
    const bool ascii = character.size() == 1;
    if (ascii && !is_printable_ascii(character[0])) {
        return nullptr;
    }
    const char32_t code_point =
        ascii ? static_cast<unsigned char>(character[0]) : code_point_of(character);
    const quint32 glyph =
        ascii ? styles_->style(tag).glyph_of.at(code_point) : glyph_of(tag, code_point);
    if (glyph == 0) {
        return nullptr;
    }
    Font& font = fonts_.at(font_of(tag));
    if (!font.learned) {
        learn_kinds(tag);
    }
    const int kind = font.kind_of.at(static_cast<std::size_t>(fraction));
    const std::uint64_t key = (std::uint64_t{font_of(tag)} << 59) |
                              (std::uint64_t{code_point} << 38) | (std::uint64_t(kind) << 32) |
                              colour;
    // Fibonacci hashing: the top bits of the product mix every bit of the key.
    Recent& recent = recent_.at((key * 0x9e3779b97f4a7c15U) >> 54);
    if (recent.key == key) {
        return recent.tile;
    }
    auto found = tiles_.find(key);
    if (found == tiles_.end()) {
        if (new_this_frame_ == max_new_tiles_per_frame) {
            return nullptr;
        }
        ++new_this_frame_;
        found = tiles_.emplace(key, made(tag, glyph, QColor::fromRgba(colour), kind)).first;
    }
    recent = {key, found->second.fits ? &found->second : nullptr};
    return recent.tile;
}

// The font's own glyph of a character past ASCII, or 0 when Qt would draw it
// in a font it falls back to.
quint32 GlyphTiles::glyph_of(ColourTag tag, char32_t code_point) {
    const auto key = static_cast<std::uint32_t>(font_of(tag) << 21) | code_point;
    auto found = glyphs_.find(key);
    if (found == glyphs_.end()) {
        const QList<quint32> glyphs =
            styles_->style(tag).glyphs.glyphIndexesForString(QString::fromUcs4(&code_point, 1));
        found = glyphs_.emplace(key, glyphs.size() == 1 ? glyphs[0] : 0).first;
    }
    return found->second;
}

// Qt draws a glyph alike at nearby places within a pixel: a few kinds of
// place, not 64. Drawing each kind once keeps the tiles few.
void GlyphTiles::learn_kinds(ColourTag tag) {
    Font& font = fonts_.at(font_of(tag));
    const QColor ink = background_.lightness() > 127 ? Qt::black : Qt::white;
    std::vector<QImage> previous(probes.size());
    for (int fraction = 0; fraction < sixty_fourths; ++fraction) {
        bool alike = fraction > 0;
        for (std::size_t i = 0; i < probes.size(); ++i) {
            const quint32 glyph =
                styles_->style(tag).glyph_of.at(static_cast<unsigned char>(probes.at(i)));
            QImage image = drawn(tag, glyph, ink, fraction, 0);
            alike = alike && image == previous.at(i);
            previous.at(i) = std::move(image);
        }
        const auto index = static_cast<std::size_t>(fraction);
        font.kind_of.at(index) =
            alike ? font.kind_of.at(index - 1) : static_cast<std::uint8_t>(fraction);
    }
    font.learned = true;
}

// The glyph drawn as a row draws it: `fraction` (in 1/64) past the left edge
// of column `margin`, with `rows_around` rows of background above and below.
QImage GlyphTiles::drawn(ColourTag tag, quint32 glyph, const QColor& colour, int fraction,
                         int rows_around) const {
    const ConsoleStyles::Style& style = styles_->style(tag);
    const int cell = static_cast<int>((styles_->advance(tag) + sixty_fourths - 1) / sixty_fourths);
    const int height = styles_->row_height();
    QImage image(2 * margin + cell + 2, height * (1 + 2 * rows_around), QImage::Format_RGB32);
    image.fill(background_);
    QGlyphRun run;
    run.setRawFont(style.glyphs);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    QPainter painter(&image);
    painter.setPen(colour);
    painter.drawGlyphRun(QPointF(margin + static_cast<double>(fraction) / sixty_fourths,
                                 height * rows_around + styles_->ascent()),
                         run);
    return image;
}

// A tile, which does not fit when the glyph's ink leaves the row's height
// or reaches the drawing's edge.
GlyphTiles::Tile GlyphTiles::made(ColourTag tag, quint32 glyph, const QColor& colour,
                                  int fraction) const {
    const QImage around = drawn(tag, glyph, colour, fraction, 1);
    const int height = styles_->row_height();
    const Ink ink = ink_in(around, background_.rgb());
    Tile tile;
    if (ink.last_row < 0) {
        tile.fits = true;
        return tile;
    }
    tile.fits = ink.first_row >= height && ink.last_row < 2 * height && ink.first_column > 0 &&
                ink.last_column < around.width() - 1;
    if (tile.fits) {
        tile.pixels =
            around.copy(ink.first_column, height, ink.last_column - ink.first_column + 1, height);
        tile.first_ink = ink.first_column;
        tile.ink_width = static_cast<int>(tile.pixels.width());
        tile.bits = reinterpret_cast<const QRgb*>(tile.pixels.constBits());
        tile.stride = tile.pixels.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    }
    return tile;
}

bool find_meeting_ink(std::span<const PlacedTile> placed, std::size_t most,
                      std::vector<std::size_t>& meeting) {
    meeting.clear();
    int inked = 0;  // columns left of it have ink
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const GlyphTiles::Tile& tile = *placed[i].tile;
        if (tile.blank()) {
            continue;
        }
        if (placed[i].pixel + tile.first_ink < inked) {
            if (meeting.size() == most) {
                return false;
            }
            meeting.push_back(i);
        }
        inked = std::max(inked, placed[i].pixel + tile.last_ink() + 1);
    }
    return true;
}

bool ink_apart(std::span<const PlacedTile> placed) {
    std::vector<std::size_t> meeting;  // stays empty: none may meet
    return find_meeting_ink(placed, 0, meeting);
}

bool compose_tiles(std::span<const PlacedTile> placed, QRgb background, QImage& into, int& width) {
    width = 0;
    if (!ink_apart(placed)) {
        return false;
    }
    int height = 0;
    for (const PlacedTile& place : placed) {
        if (!place.tile->blank()) {
            width = place.pixel + place.tile->last_ink() + 1;
            height = static_cast<int>(place.tile->pixels.height());
        }
    }
    if (width == 0) {
        return true;
    }
    if (into.width() < width || into.height() != height) {
        into = QImage(std::max(width, into.width()), height, QImage::Format_RGB32);
    }
    // Each column is written once: background up to a glyph's ink, then
    // the ink's columns from its tile. A glyph's few pixels cost less in a
    // loop than in a call to memcpy.
    auto* const bits = reinterpret_cast<QRgb*>(into.bits());
    const qsizetype stride = into.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int y = 0; y < height; ++y) {
        QRgb* const row = bits + y * stride;
        int written = 0;
        for (const PlacedTile& place : placed) {
            const GlyphTiles::Tile& tile = *place.tile;
            if (tile.blank()) {
                continue;
            }
            const int ink = place.pixel + tile.first_ink;
            for (; written < ink; ++written) {
                row[written] = background;
            }
            const QRgb* from = tile.bits + y * tile.stride;
            for (const int end = place.pixel + tile.last_ink() + 1; written < end; ++written) {
                row[written] = from[written - ink];
            }
        }
    }
    return true;
}
