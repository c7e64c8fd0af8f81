#pragma once

#include <QLabel>
#include <QString>
#include <string_view>

// The game's text is ASCII; Latin-1 gives every byte a character of its own.
inline void set_label_text(QLabel* label, std::string_view text) {
    label->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}
