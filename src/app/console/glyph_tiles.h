#pragma once

#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/console/console_styles.h"

// Glyphs of the console's font as Qt draws them, kept to be copied: a glyph in a
// colour on the console's background, at one of the places within a pixel
// that Qt tells apart. Drawing a glyph blends its coverage into the pixels
// beneath one by one, the greater part of a frame's cost when a stream
// replaces every row in sight twenty times a second; copying the same
// pixels drawn once costs a fraction of it.
//
// A glyph is copied only where that gives exactly what drawing gives: its
// ink stays within the row's height, and meets no ink of the glyphs before
// it, so each pixel is the background or one glyph's blend on it. A glyph
// whose ink meets another's is drawn on it, as Qt blends it.
class GlyphTiles {
  public:
    // The tiles kept from one frame to the next at most; past it they are
    // all let go and drawn anew as needed. Colours of their own (256-colour
    // and 24-bit) make each colour a tile set of its own.
    static constexpr std::size_t max_tiles = 4096;
    // Drawing a tile costs as much as drawing a few dozen glyphs: a frame
    // draws at most this many, and its other glyphs as Qt does. Text whose
    // every letter is a colour of its own costs no more than it did.
    static constexpr std::size_t max_new_tiles_per_frame = 256;

    // The columns of a glyph that hold its ink, as high as a row.
    struct Tile {
        bool fits = false;  // its ink stays within the row and the drawing
        QImage pixels;      // null when the glyph leaves no ink
        // Where the ink starts, in columns from the column `margin` left of
        // the glyph's own pixel.
        int first_ink = 0;
        // The pixels' columns, rows and rows' start, read without a call into
        // Qt for each glyph of a row: those calls were half of a frame.
        int ink_width = 0;
        const QRgb* bits = nullptr;
        qsizetype stride = 0;

        bool blank() const { return ink_width == 0; }
        int last_ink() const { return first_ink + ink_width - 1; }
    };
    // Columns of background left of the glyph's own pixel in a tile.
    static constexpr int margin = 4;

    // Called before each frame: tiles for these styles on this background;
    // those of others are let go, and all of them once there are too many.
    // Tiles handed out stay valid until the next call.
    void use(const ConsoleStyles& styles, const QColor& background);

    // The tile of a character (the bytes of one: printable ASCII, or UTF-8
    // past it) in a tag's font and a colour, drawn at `fraction` (in 1/64)
    // past a pixel's left edge; null when the font has no glyph of its own
    // for it, the glyph's ink leaves the row's height, or the frame has
    // drawn its tiles.
    const Tile* tile(ColourTag tag, std::string_view character, QRgb colour, int fraction);

    std::size_t size() const { return tiles_.size(); }

  private:
    struct Font {
        // The places within a pixel that Qt draws alike, numbered: for each
        // 1/64, the first 1/64 of its kind.
        std::array<std::uint8_t, sixty_fourths> kind_of{};
        bool learned = false;
    };

    static std::size_t font_of(ColourTag tag) { return tag == ColourTag::debug ? 1 : 0; }
    void let_go();
    void learn_kinds(ColourTag tag);
    quint32 glyph_of(ColourTag tag, char32_t code_point);
    QImage drawn(ColourTag tag, quint32 glyph, const QColor& colour, int fraction,
                 int rows_around) const;
    Tile made(ColourTag tag, quint32 glyph, const QColor& colour, int fraction) const;

    const ConsoleStyles* styles_ = nullptr;
    double point_size_ = 0;
    QColor background_;
    std::array<Font, 2> fonts_{};
    std::unordered_map<std::uint64_t, Tile> tiles_;
    // The tiles found lately, in front of the map, whose lookup divides by
    // its bucket count: the larger part of finding a tile for each glyph.
    struct Recent {
        std::uint64_t key = ~std::uint64_t{0};  // no tile's
        const Tile* tile = nullptr;
    };
    std::array<Recent, 1024> recent_{};
    // The fonts' glyphs of characters past ASCII (0 where a font has none),
    // by font and code point; let go with the tiles.
    std::unordered_map<std::uint32_t, quint32> glyphs_;
    std::size_t new_this_frame_ = 0;
};

// A tile placed in a row: its column 0 at the row's column `pixel`, so the
// glyph's own pixel lands `GlyphTiles::margin` columns further right.
struct PlacedTile {
    const GlyphTiles::Tile* tile;
    int pixel;
};

// Puts in `meeting` (emptied first) the indexes of the placed tiles (left
// to right) whose ink meets ink of the tiles before them in a pixel: drawing
// such a glyph blends it on the other. False as soon as more than `most`
// meet.
bool find_meeting_ink(std::span<const PlacedTile> placed, std::size_t most,
                      std::vector<std::size_t>& meeting);

// True when no two of the placed tiles' ink meets.
bool ink_apart(std::span<const PlacedTile> placed);

// Composes a row of placed tiles (left to right) over the background into
// `into`, made as high as a tile and wide enough, and sets `width` to the
// columns written. False, with `into` left as it was, when the ink is not
// apart.
bool compose_tiles(std::span<const PlacedTile> placed, QRgb background, QImage& into, int& width);
