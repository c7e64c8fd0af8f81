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

// Sets the text colour of a widget to the shade of `colour` that reads on its
// background with the contrast text needs (4.5:1): "red" and "green" as
// they are may be hard to read on a dark theme's grey or a light one's.
void set_readable_text_colour(QWidget* widget, const QColor& colour);
