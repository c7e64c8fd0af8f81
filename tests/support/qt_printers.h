#pragma once

#include <QColor>
#include <QString>
#include <ostream>

#include "support/spelled_out.h"

// Let GoogleTest print Qt values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << spelled_out(text.toStdString());
}

inline void PrintTo(const QColor& colour, std::ostream* os) {
    *os << colour.name().toStdString();
}
