#include "app/masked_entry_events.h"

#include <QAccessible>
#include <QLineEdit>

#include "app/percent_bar.h"

namespace {

void filtered_update(QAccessibleEvent* event);

// To Qt's own handling: the platform's bridge.
void pass_on(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&filtered_update);
}

QString masked(qsizetype length) {
    return QString(length, QLatin1Char('*'));
}

// True when the event was handled here, in a masked form or not at all.
bool mask_entry_event(QLineEdit* entry, QAccessibleEvent* event) {
    const bool no_echo = entry->echoMode() == QLineEdit::NoEcho;
    switch (event->type()) {
        case QAccessible::TextInserted: {
            if (!no_echo) {
                const auto* text = static_cast<QAccessibleTextInsertEvent*>(event);
                QAccessibleTextInsertEvent masked_event(
                    entry, text->changePosition(), masked(text->textInserted().size()));
                pass_on(&masked_event);
            }
            return true;
        }
        case QAccessible::TextRemoved: {
            if (!no_echo) {
                const auto* text = static_cast<QAccessibleTextRemoveEvent*>(event);
                QAccessibleTextRemoveEvent masked_event(entry, text->changePosition(),
                                                        masked(text->textRemoved().size()));
                pass_on(&masked_event);
            }
            return true;
        }
        case QAccessible::TextUpdated: {
            if (!no_echo) {
                const auto* text = static_cast<QAccessibleTextUpdateEvent*>(event);
                QAccessibleTextUpdateEvent masked_event(entry, text->changePosition(),
                                                        masked(text->textRemoved().size()),
                                                        masked(text->textInserted().size()));
                pass_on(&masked_event);
            }
            return true;
        }
        default:
            return false;
    }
}

void filtered_update(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (auto* entry = qobject_cast<QLineEdit*>(object);
        entry && entry->echoMode() != QLineEdit::Normal && mask_entry_event(entry, event)) {
        return;
    }
    if (event->type() == QAccessible::ValueChanged && qobject_cast<PercentBar*>(object)) {
        return;
    }
    pass_on(event);
}

}  // namespace

void install_masked_entry_events() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installUpdateHandler(&filtered_update);
        return true;
    }();
}

void tell_echo_mode_changed(QLineEdit* entry) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Qt 6.4 has no event for a new role, and screen readers keep the role
    // they were told (AT-SPI's cache). So the entry becomes a new accessible
    // object, whose role is asked afresh, and the focus moves onto it: a
    // screen reader says what has the focus now ("Command password text").
    if (QAccessibleInterface* told = QAccessible::queryAccessibleInterface(entry)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(told));
    }
    if (entry->hasFocus()) {
        QAccessibleEvent focus(entry, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
