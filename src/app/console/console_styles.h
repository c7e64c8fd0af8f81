#pragma once

#include <QColor>
#include <QFont>
#include <QRawFont>
#include <array>

#include "app/console/colour_tag.h"
#include "app/console/line_wrap.h"

// How the console shows each colour tag, and the measures of its fonts.
//
// Both fonts are fixed-pitch, so every character of a tag advances by the
// same width and the console lays text out by arithmetic. Widths are kept
// in 1/64 pixel, the unit fonts measure in, so sums are exact.
class ConsoleStyles {
  public:
    static constexpr double default_point_size = 10;
    // The debug style keeps this share of the console font's size (8 to 10).
    static constexpr double debug_share = 0.8;
    static constexpr double smallest_point_size = 4;
    static constexpr double largest_point_size = 72;

    struct Style {
        QColor colour;
        QFont font;
        // The font's glyph for each ASCII character: text is drawn glyph by
        // glyph at places the console computes, with no shaping on the way.
        QRawFont glyphs;
        std::array<quint32, 128> glyph_of{};
        // The space leaves no ink, so drawing it can be skipped: a sixth of
        // the glyphs of a typical line.
        bool blank_space = false;
    };

    explicit ConsoleStyles(double point_size = default_point_size);

    double point_size() const { return point_size_; }
    const QFont& console_font() const { return styles_[0].font; }
    const Style& style(ColourTag tag) const { return styles_.at(static_cast<std::size_t>(tag)); }
    // The colour a run is drawn in: its tag's, or its own for the tag rgb.
    QColor colour(const TextRun& run) const {
        return run.tag == ColourTag::rgb ? QColor(run.rgb.red, run.rgb.green, run.rgb.blue)
                                         : style(run.tag).colour;
    }

    // Every row is as high as one of the console font.
    int row_height() const { return row_height_; }
    int ascent() const { return ascent_; }
    // In 1/64 pixel.
    std::int64_t advance(ColourTag tag) const { return advance_.at(static_cast<std::size_t>(tag)); }
    WrapMetrics wrap_metrics(int width_pixels) const;

  private:
    double point_size_;
    std::array<Style, colour_tag_count> styles_;
    std::array<std::int64_t, colour_tag_count> advance_{};
    int row_height_ = 0;
    int ascent_ = 0;
};

inline constexpr int sixty_fourths = 64;

inline double pixels(std::int64_t sixty_fourths_of_a_pixel) {
    return static_cast<double>(sixty_fourths_of_a_pixel) / sixty_fourths;
}
