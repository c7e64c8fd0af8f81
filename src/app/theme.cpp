/*
 * Builds a palette that does not give way to a parent's colours, and applies it or a single text
 * colour to a widget.
 */
#include "app/theme.h"

#include <QApplication>
#include <QWidget>

QPalette theme_palette() {
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            // Writing a brush back unchanged still marks its role as set, and a set role is not
            // inherited.
            palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    return palette;
}

void use_theme_colours(QWidget* widget) {
    widget->setPalette(theme_palette());
    widget->setAutoFillBackground(true);
}

void set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
