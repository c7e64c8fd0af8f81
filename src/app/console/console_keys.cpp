/*
 * Connects keys to the console view's actions in two ways. Zoom, saving and the times become
 * shortcuts that Qt triggers by itself once installed; copying, selecting and scrolling are
 * decided key by key from the events passed in, and the answer tells the caller whether the key
 * was used up.
 */
#include "app/console/console_keys.h"

#include <QKeyEvent>
#include <QShortcut>

#include "app/console/console_view.h"

// To be called once per view: a second set of shortcuts on the same keys would make them
// ambiguous, and Qt then emits activated for neither.
void ConsoleKeys::install_shortcuts() {
    const auto bind = [this](const QList<QKeySequence>& keys, void (ConsoleView::*action)()) {
        // The view is the parent and so deletes the shortcut with itself.
        auto* shortcut = new QShortcut(&view_);
        shortcut->setKeys(keys);
        // Wherever the focus is in the window, as in a terminal.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &view_, action);
    };
    QList<QKeySequence> zoom_in_keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // Plus needs Shift on many layouts; '=' shares its key.
    const QKeySequence equal_key(Qt::CTRL | Qt::Key_Equal);
    // Some platforms' own zoom keys may already hold it; the list should name a key once.
    if (!zoom_in_keys.contains(equal_key)) {
        zoom_in_keys.append(equal_key);
    }
    bind(zoom_in_keys, &ConsoleView::zoom_in);
    bind(QKeySequence::keyBindings(QKeySequence::ZoomOut), &ConsoleView::zoom_out);
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, &ConsoleView::reset_zoom);
    bind(QKeySequence::keyBindings(QKeySequence::Save), &ConsoleView::save_as);
    bind({QKeySequence(show_times_key)}, &ConsoleView::toggle_times);
}

bool ConsoleKeys::press(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy)) {
        view_.copy();
        return true;
    }
    if (event.matches(QKeySequence::SelectAll)) {
        view_.select_all();
        return true;
    }
    // Looks at the key alone, so Page Up scrolls with Shift or Ctrl held as well.
    switch (event.key()) {
        case Qt::Key_PageUp:
            view_.scroll_by_pages(-1);
            return true;
        case Qt::Key_PageDown:
            view_.scroll_by_pages(1);
            return true;
        case Qt::Key_Up:
            view_.scroll_by_rows(-1);
            return true;
        case Qt::Key_Down:
            view_.scroll_by_rows(1);
            return true;
        case Qt::Key_Home:
            view_.scroll_to_top();
            return true;
        case Qt::Key_End:
            view_.follow_end();
            return true;
        default:
            return false;
    }
}
