/*
 * Gives widgets their colours by changing a copy of a palette and setting it back. Palettes are
 * read at the time of the call, so a later change of theme or background needs another call.
 */
#include "app/theme.h"

#include <QApplication>
#include <QWidget>

#include "app/contrast.h"

QPalette theme_palette() {
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            // Setting a brush to its own value marks the role as set; unset roles would be taken
            // from the parent widget.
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
    // Without a group named, this covers the disabled and inactive states too.
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

namespace {

Srgb srgb_of(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return {static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
            static_cast<std::uint8_t>(rgb.blue())};
}

}  // namespace

void set_readable_text_colour(QWidget* widget, const QColor& colour) {
    constexpr double text_contrast = 4.5;
    // Measured against the widget's present background, so set that first.
    const Srgb shade = readable_shade(
        srgb_of(colour), srgb_of(widget->palette().color(widget->backgroundRole())), text_contrast);
    set_text_colour(widget, QColor(shade.red, shade.green, shade.blue));
}
