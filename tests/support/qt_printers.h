#pragma once

#include <QColor>
#include <QString>
#include <ostream>

// Let GoogleTest print Qt values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name().toStdString();
}
