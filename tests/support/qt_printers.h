/*
 * Turns Qt values into short readable text. GoogleTest finds these overloads through the
 * argument's namespace, so they must stay global.
 */
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

#include "support/spelled_out.h"

// Let GoogleTest print Qt values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << spelled_out(text.toStdString());
}

// name() gives #rrggbb without alpha, so colours differing only in alpha print alike.
inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name().toStdString();
}

inline void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << "x" << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << rect.width() << "x" << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}
