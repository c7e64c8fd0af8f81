/*
 * Builds a style and character advance for each colour tag from two fonts, the debug tag's being
 * smaller. Glyphs are looked up once here, and widths are turned into whole 64ths of a pixel for
 * the wrapping arithmetic.
 */
#include "app/console/console_styles.h"

#include <QFontMetricsF>
#include <QImage>
#include <QtMath>
#include <algorithm>

#include "app/console/console_colours.h"
#include "app/fonts.h"

namespace {

QColor colour_of(ColourTag tag) {
    const Rgb rgb = tag_colour(tag);
    return {rgb.red, rgb.green, rgb.blue};
}

// Draws the glyph to a coverage mask and looks for a pixel that is not zero; an empty mask counts
// as no ink.
bool leaves_no_ink(const QRawFont& font, quint32 glyph) {
    const QImage mask = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing)
                            .convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        if (std::any_of(row, row + mask.width(), [](uchar coverage) { return coverage != 0; })) {
            return false;
        }
    }
    return true;
}

ConsoleStyles::Style style_of(ColourTag tag, const QFont& font) {
    ConsoleStyles::Style style{colour_of(tag), font, QRawFont::fromFont(font), {}};
    QString ascii;
    // The string holds codes 0 to 127 in order, so a glyph's index in the result is its
    // character's code.
    for (char16_t c = 0; c < 128; ++c) {
        ascii.append(QChar(c));
    }
    const QList<quint32> glyphs = style.glyphs.glyphIndexesForString(ascii);
    for (qsizetype i = 0; i < glyphs.size() && i < 128; ++i) {
        style.glyph_of.at(static_cast<std::size_t>(i)) = glyphs[i];
    }
    // Needs glyph_of filled in first, as the space's glyph is looked up there.
    style.blank_space = leaves_no_ink(style.glyphs, style.glyph_of.at(' '));
    return style;
}

}  // namespace

ConsoleStyles::ConsoleStyles(double point_size) : point_size_(point_size) {
    const QFont main = ::console_font(point_size);
    const QFont debug = ::console_font(point_size * debug_share);
    const QFontMetricsF main_metrics(main);
    const QFontMetricsF debug_metrics(debug);
    for (std::size_t i = 0; i < colour_tag_count; ++i) {
        const auto tag = static_cast<ColourTag>(i);
        const bool is_debug = tag == ColourTag::debug;
        const QFontMetricsF& metrics = is_debug ? debug_metrics : main_metrics;
        styles_[i] = style_of(tag, is_debug ? debug : main);
        // An advance of 7.5 pixels is kept as 480.
        advance_[i] = qRound64(metrics.horizontalAdvance(QLatin1Char('M')) * sixty_fourths);
    }
    // Taken from the main font for debug rows too, and rounded up to whole pixels, so rows stay
    // evenly spaced.
    row_height_ = qCeil(main_metrics.lineSpacing());
    ascent_ = qCeil(main_metrics.ascent());
}

WrapMetrics ConsoleStyles::wrap_metrics(int width_pixels) const {
    WrapMetrics metrics;
    metrics.advance = advance_;
    // Widened before multiplying, so the product cannot overflow an int; 800 pixels become 51200.
    metrics.width = std::int64_t{width_pixels} * sixty_fourths;
    return metrics;
}
