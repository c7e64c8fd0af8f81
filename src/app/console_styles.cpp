/*
 * Works out, for one point size, the font, colour and character advance of each colour tag, and
 * the row height and ascent they share. The fonts are measured once, in the constructor;
 * wrap_metrics() then only adds the width to wrap at.
 */
#include "app/console_styles.h"

#include <QFontMetricsF>
#include <QtMath>

#include "app/fonts.h"

namespace {

QColor colour_of(ColourTag tag) {
    switch (tag) {
        case ColourTag::red:
            return {"#ff4444"};
        case ColourTag::green:
            return {"#44ff44"};
        case ColourTag::blue:
            return {"#4444ff"};
        case ColourTag::yellow:
            return {"#ffff44"};
        case ColourTag::cyan:
            return {"#44ffff"};
        case ColourTag::magenta:
            return {"#ff44ff"};
        case ColourTag::debug:
            return {"#666666"};
        case ColourTag::white:
        // Both end up white: black text would not show on the view's black background.
        case ColourTag::black:
            break;
    }
    return Qt::white;
}

// Whether every printable ASCII character advances as far as 'M'.
bool uniform_advances(const QFontMetricsF& metrics) {
    const qreal m = metrics.horizontalAdvance(QLatin1Char('M'));
    for (char c = ' '; c <= '~'; ++c) {
        // The fuzzy comparison tolerates rounding noise in the advances.
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(c)), m)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ConsoleStyles::ConsoleStyles(double point_size) : point_size_(point_size) {
    const QFont main = ::console_font(point_size);
    const QFont debug = ::console_font(point_size * debug_share);
    const QFontMetricsF main_metrics(main);
    const QFontMetricsF debug_metrics(debug);
    for (std::size_t i = 0; i < colour_tag_count; ++i) {
        // Needs the tags numbered from 0 without gaps.
        const auto tag = static_cast<ColourTag>(i);
        const bool is_debug = tag == ColourTag::debug;
        const QFontMetricsF& metrics = is_debug ? debug_metrics : main_metrics;
        styles_[i] = {colour_of(tag), is_debug ? debug : main};
        // Kept finer than whole pixels, as rounding adds up: 100 characters of 7.8 pixels take
        // 780, not 800.
        advance_[i] = qRound64(metrics.horizontalAdvance(QLatin1Char('M')) * sixty_fourths);
        uniform_[i] = uniform_advances(metrics);
    }
    // Debug text sits in rows of the main font's height too.
    row_height_ = qCeil(main_metrics.lineSpacing());
    ascent_ = qCeil(main_metrics.ascent());
}

WrapMetrics ConsoleStyles::wrap_metrics(int width_pixels) const {
    WrapMetrics metrics;
    metrics.advance = advance_;
    // In the same unit as the advances, and widened first so that the product does not overflow an
    // int.
    metrics.width = std::int64_t{width_pixels} * sixty_fourths;
    return metrics;
}
