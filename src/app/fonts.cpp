/*
 * Picks each font by asking the font database which families are installed, with style hints to
 * steer any substitution.
 */
#include "app/fonts.h"

#include <QFontDatabase>

QFont console_font(double point_size) {
    QFont font;
    if (QFontDatabase::hasFamily("Consolas")) {
        font = QFont("Consolas");
    } else if (QFontDatabase::hasFamily("DejaVu Sans Mono")) {
        font = QFont("DejaVu Sans Mono");
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // Set after the choice, so it also replaces the size the system font brings along.
    font.setPointSizeF(point_size);
    return font;
}

QFont title_font(int point_size) {
    QFont font(QFontDatabase::hasFamily("Arial") ? "Arial" : "sans-serif", point_size);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
