#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

// The window's own texts and names are ASCII.
inline QString qt_text(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

// Gives a widget the name tests and tools find it by and the accessible name
// that says what it is for.
template <typename W>
W* name_widget(W* widget, std::string_view object_name, std::string_view accessible_name) {
    widget->setObjectName(qt_text(object_name));
    widget->setAccessibleName(qt_text(accessible_name));
    return widget;
}

// For a widget whose text says what it holds (a label, a button): the name
// tests and tools find it by, and what it is for as its accessible
// description. Its accessible name stays its text, which is what a screen
// reader reads out; a name given instead would hide the text.
template <typename W>
W* describe_widget(W* widget, std::string_view object_name, std::string_view purpose) {
    widget->setObjectName(qt_text(object_name));
    widget->setAccessibleDescription(qt_text(purpose));
    return widget;
}
