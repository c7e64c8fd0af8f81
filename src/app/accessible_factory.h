#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

// Makes Qt give every `Widget` (a class of its own, with Q_OBJECT) the
// accessibility interface `Interface`, built from the widget; once per
// program, whatever the number of calls. Qt's own widgets keep their own.
template <typename Widget, typename Interface>
void install_accessible() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& class_name, QObject* object) -> QAccessibleInterface* {
                if (class_name == QLatin1String(Widget::staticMetaObject.className())) {
                    return new Interface(static_cast<Widget*>(object));
                }
                return nullptr;
            });
        return true;
    }();
}
