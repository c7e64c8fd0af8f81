#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The application theme's palette with every role marked as set, so a widget
// given it shows the theme's colours even inside a parent with its own.
QPalette theme_palette();

// Paints the widget's background itself, in the theme's colours.
void use_theme_colours(QWidget* widget);

// Sets the text colour of a widget and keeps everything else it has.
void set_text_colour(QWidget* widget, const QColor& colour);
