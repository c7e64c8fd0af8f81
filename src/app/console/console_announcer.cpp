/*
 * Turns each batch of console appends into at most one removal event and one insertion event for
 * screen readers. The window is held from the first request for it, and released at a batch that
 * finds no listener.
 */
#include "app/console/console_announcer.h"

#include <QAccessible>
#include <string>

const AccessibleTextWindow& ConsoleAnnouncer::window() {
    window_.hold();
    return window_;
}

void ConsoleAnnouncer::send(QAccessibleEvent& event) const {
    if (events_) {
        events_(event);
    } else {
        QAccessible::updateAccessibility(&event);
    }
}

// What left the window is told before what came, so that a screen reader's
// copy of the text stays the window's.
void ConsoleAnnouncer::announce_appended() {
    if (!events_ && !QAccessible::isActive()) {
        window_.release();
        return;
    }
    window_.hold();
    const AccessibleTextWindow::Change change = window_.follow();
    const auto qt_text = [](const std::string& text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    if (!change.removed.empty()) {
        // Text leaves at the window's start, hence offset 0.
        QAccessibleTextRemoveEvent event(&console_, 0, qt_text(change.removed));
        send(event);
    }
    if (!change.inserted.empty()) {
        QAccessibleTextInsertEvent event(&console_, static_cast<int>(change.inserted_at),
                                         qt_text(change.inserted));
        // Either event is skipped when its text is empty.
        send(event);
    }
}
