#include "app/typing_redirect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

TypingRedirect::TypingRedirect(QLineEdit* command_line, QObject* parent)
    : QObject(parent), command_line_(command_line) {}

void TypingRedirect::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool TypingRedirect::is_typed_text(const QKeyEvent& event, const QWidget& widget) {
    // Shift, the keypad and a layout's other group still type text.
    constexpr Qt::KeyboardModifiers commands =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & commands) != 0) {
        return false;
    }
    if (event.key() == Qt::Key_Space && qobject_cast<const QAbstractButton*>(&widget) != nullptr) {
        return false;
    }
    // Return, Tab and Backspace carry control characters as their text; these are not printable,
    // so the keys stay where they are pressed.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool TypingRedirect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    // The window also hears the keys its children pass up (the find bar's
    // entry, the panel): only those it gets while nothing else has the focus
    // are typed on it.
    const QWidget* focus = QApplication::focusWidget();
    if (widget->isWindow() && focus != nullptr && focus != widget) {
        return false;
    }
    if (!is_typed_text(*static_cast<QKeyEvent*>(event), *widget)) {
        return false;
    }
    command_line_->setFocus(Qt::OtherFocusReason);
    command_line_->insert(static_cast<QKeyEvent*>(event)->text());
    return true;
}
