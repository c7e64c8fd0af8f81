// Glyph tiles: a row composed of them is the pixels of the same glyphs drawn
// in one run, and the cache of them stays bounded.
#include "app/console/glyph_tiles.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QPainter>
#include <string>
#include <vector>

namespace {

using enum ColourTag;

const QColor background("#101010");
const QRgb white_ink = qRgb(255, 255, 255);

// The text drawn glyph by glyph in one run, as a row of the console is, its
// first glyph `GlyphTiles::margin` pixels from the left.
QImage drawn_row(const ConsoleStyles& styles, const std::string& text, const QColor& colour,
                 int width) {
    const ConsoleStyles::Style& style = styles.style(white);
    QImage image(width, styles.row_height(), QImage::Format_RGB32);
    image.fill(background);
    QList<quint32> glyphs;
    QList<QPointF> places;
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs.append(style.glyph_of.at(static_cast<unsigned char>(text[i])));
        places.append(QPointF(pixels(styles.advance(white) * static_cast<std::int64_t>(i)), 0));
    }
    QGlyphRun run;
    run.setRawFont(style.glyphs);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    QPainter painter(&image);
    painter.setPen(colour);
    painter.drawGlyphRun(QPointF(GlyphTiles::margin, styles.ascent()), run);
    return image;
}

// The row composed from tiles, or a null image when it cannot be.
QImage composed_row(GlyphTiles& tiles, const ConsoleStyles& styles, const std::string& text,
                    const QColor& colour) {
    std::vector<PlacedTile> placed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int64_t x = styles.advance(white) * static_cast<std::int64_t>(i);
        const GlyphTiles::Tile* tile =
            tiles.tile(white, std::string_view(&text[i], 1), colour.rgba(),
                       static_cast<int>(x % sixty_fourths));
        if (tile == nullptr) {
            return {};
        }
        placed.push_back({tile, static_cast<int>(x / sixty_fourths)});
    }
    QImage row;
    int width = 0;
    if (!compose_tiles(placed, background.rgb(), row, width)) {
        return {};
    }
    return row.copy(0, 0, width, row.height());
}

// Over several lines, every glyph of the text meets every place within a
// pixel that the font's advance brings it to.
TEST(GlyphTiles, ARowComposedFromTilesIsTheRowDrawnInOneRun) {
    const std::string text = "The orc hits you! ({[|]}) 0123456789 #$%^&* Eve <rook@arena> ~+;:";
    for (const double point_size : {10.0, 12.0, 7.0, 18.0}) {
        const ConsoleStyles styles(point_size);
        GlyphTiles tiles;
        tiles.use(styles, background);
        for (const QColor& colour : {QColor("#ff4444"), QColor(9, 200, 90), QColor(Qt::white)}) {
            const QImage composed = composed_row(tiles, styles, text, colour);
            if (point_size == ConsoleStyles::default_point_size) {
                ASSERT_FALSE(composed.isNull()) << "the console's own size is tiled";
            }
            if (!composed.isNull()) {
                EXPECT_EQ(composed, drawn_row(styles, text, colour, composed.width()))
                    << point_size << " pt, " << colour.name().toStdString();
            }
        }
    }
}

// Controls, tabs and stray bytes are drawn their own way, and characters
// the console's font lacks in a font Qt falls back to.
TEST(GlyphTiles, PrintableCharactersOfTheFontHaveTiles) {
    const ConsoleStyles styles;
    GlyphTiles tiles;
    tiles.use(styles, background);
    for (const char c : {'\t', '\x01', '\x7f', '\xc3'}) {
        EXPECT_EQ(tiles.tile(white, std::string_view(&c, 1), white_ink, 0), nullptr)
            << static_cast<int>(c);
    }
    for (const char* character : {"H", "\xc3\xa9", "\xc3\xb1"}) {
        EXPECT_NE(tiles.tile(white, character, white_ink, 0), nullptr) << character;
    }
    const ConsoleStyles::Style& style = styles.style(white);
    for (const char* character : {"\xe6\xbc\xa2", "\xf0\x9f\x98\x80"}) {
        if (style.glyphs.glyphIndexesForString(QString::fromUtf8(character)).value(0) == 0) {
            EXPECT_EQ(tiles.tile(white, character, white_ink, 0), nullptr) << character;
        }
    }
}

// Glyphs whose ink would meet are drawn, not copied: the later one's blend
// lies on the earlier one's.
TEST(GlyphTiles, InkThatWouldMeetIsNotComposed) {
    const ConsoleStyles styles;
    GlyphTiles tiles;
    tiles.use(styles, background);
    const GlyphTiles::Tile* tile = tiles.tile(white, "W", white_ink, 0);
    ASSERT_NE(tile, nullptr);
    const std::vector<PlacedTile> touching{{tile, 0}, {tile, tile->last_ink() - tile->first_ink}};
    QImage row;
    int width = 0;
    EXPECT_FALSE(compose_tiles(touching, background.rgb(), row, width));
    EXPECT_TRUE(row.isNull()) << "left as it was";
}

QRgb colour_number(int i) {
    return 0xff000000U | static_cast<unsigned>(i);
}

// Text whose every letter has a colour of its own would have each frame
// draw a tile for each letter: a frame draws a bounded number, and its
// other letters are drawn as before.
TEST(GlyphTiles, AFrameDrawsABoundedNumberOfTiles) {
    const ConsoleStyles styles;
    GlyphTiles tiles;
    tiles.use(styles, background);
    const int budget = static_cast<int>(GlyphTiles::max_new_tiles_per_frame);
    for (int i = 0; i < budget; ++i) {
        ASSERT_NE(tiles.tile(white, "H", colour_number(i), 0), nullptr) << i;
    }
    EXPECT_EQ(tiles.tile(white, "H", colour_number(budget), 0), nullptr);
    EXPECT_NE(tiles.tile(white, "H", colour_number(0), 0), nullptr) << "kept tiles still serve";
    tiles.use(styles, background);
    EXPECT_NE(tiles.tile(white, "H", colour_number(budget), 0), nullptr) << "the next frame";
}

// Colours of the server's own make a tile set each; between frames the
// cache is let go once it has grown past its bound, and a change of zoom or
// background lets the old tiles go at once.
TEST(GlyphTiles, TheCacheIsLetGoPastItsBoundAndOnAChangeOfStyle) {
    const ConsoleStyles styles;
    GlyphTiles tiles;
    int colours = 0;
    // Frames of new colours, the last of which passes the bound.
    while (tiles.size() < GlyphTiles::max_tiles + 10) {
        tiles.use(styles, background);
        ASSERT_LT(tiles.size(), GlyphTiles::max_tiles) << "kept between frames below the bound";
        for (int i = colours == 0 ? 100 : 0; i < 256; ++i) {
            ASSERT_NE(tiles.tile(white, "H", colour_number(colours++), 0), nullptr);
        }
    }
    tiles.use(styles, background);
    EXPECT_EQ(tiles.size(), 0U);

    ASSERT_NE(tiles.tile(white, "H", white_ink, 0), nullptr);
    tiles.use(styles, QColor("#202020"));
    EXPECT_EQ(tiles.size(), 0U);
    ASSERT_NE(tiles.tile(white, "H", white_ink, 0), nullptr);
    const ConsoleStyles larger(14);
    tiles.use(larger, QColor("#202020"));
    EXPECT_EQ(tiles.size(), 0U);
    const GlyphTiles::Tile* tile = tiles.tile(white, "H", white_ink, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->pixels.height(), larger.row_height()) << "a tile of the new size";
    EXPECT_EQ(tiles.size(), 1U);
}

}  // namespace
