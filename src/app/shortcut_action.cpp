#include "app/shortcut_action.h"

#include <QAbstractButton>
#include <QShortcutEvent>
#include <utility>

ShortcutAction::ShortcutAction(QAbstractButton* button, std::function<void()> pressed)
    : QObject(button), pressed_(std::move(pressed)) {
    button->installEventFilter(this);
}

// Qt hands a widget's own shortcut to it as a shortcut event. An ambiguous
// one (the key bound twice in the window) stays the button's: it only takes
// the focus then.
bool ShortcutAction::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        return false;
    }
    pressed_();
    return true;
}
