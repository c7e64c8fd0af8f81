#include "app/fonts.h"

#include <QFontDatabase>

namespace {

QFont installed_or_fallback(const QString& family, const QString& fallback, QFont::StyleHint hint,
                            int point_size) {
    QFont font(QFontDatabase::hasFamily(family) ? family : fallback, point_size);
    font.setStyleHint(hint);
    return font;
}

}  // namespace

QFont console_font(int point_size) {
    return installed_or_fallback("Consolas", "monospace", QFont::Monospace, point_size);
}

QFont title_font(int point_size) {
    return installed_or_fallback("Arial", "sans-serif", QFont::SansSerif, point_size);
}
