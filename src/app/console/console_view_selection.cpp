// ConsoleView: the selection, copying, the mouse events, the context menu.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "app/console/console_view.h"

std::optional<TextRange> ConsoleView::selection() const {
    return selection_.range();
}

// The rows are not painted here: update() only queues a paint event, so several changes of the
// selection before the event loop runs cost one repaint.
void ConsoleView::select(TextRange range) {
    selection_.select(range);
    viewport()->update();
}

void ConsoleView::select_all() {
    selection_.select_all();
    viewport()->update();
}

void ConsoleView::clear_selection() {
    selection_.clear();
    viewport()->update();
}

std::string ConsoleView::selected_text() const {
    return selection_.text();
}

void ConsoleView::copy() const {
    // With nothing selected the clipboard keeps what it held, rather than being emptied.
    if (selection()) {
        const std::string text = selected_text();
        QApplication::clipboard()->setText(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void ConsoleView::mousePressEvent(QMouseEvent* event) {
    // Links are asked first: a press that opened one must not also start a selection or move the
    // one there is.
    if (links_.open_at(*event, open_url)) {
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    mouse_selection_.press(*event);
}

// Qt sends the second press of a double click here and not to mousePressEvent, so links_ is not
// asked about it.
void ConsoleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouse_selection_.double_click(*event);
    }
}

void ConsoleView::mouseMoveEvent(QMouseEvent* event) {
    links_.show_cursor(event->position().toPoint());
    // Passed on whether or not a button is held; telling a drag from a plain move is left to
    // mouse_selection_.
    mouse_selection_.move(*event);
}

void ConsoleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mouse_selection_.release();
    }
}

void ConsoleView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy_action = menu.addAction("Copy", this, [this] { copy(); });
    copy_action->setShortcut(QKeySequence::Copy);
    // Read once, before the menu opens; exec() then blocks until the menu closes, which keeps the
    // local menu and its actions alive.
    copy_action->setEnabled(selection().has_value());
    menu.addAction("Select All", this, [this] { select_all(); })
        ->setShortcut(QKeySequence::SelectAll);
    menu.addSeparator();
    menu.addAction("Find...", this, [this] { emit find_requested(); })
        ->setShortcut(QKeySequence::Find);
    menu.addAction("Save As...", this, [this] { save_as(); })->setShortcut(QKeySequence::Save);
    menu.addSeparator();
    QAction* times_action = menu.addAction("Show Times", this, [this] { toggle_times(); });
    times_action->setShortcut(ConsoleKeys::show_times_key);
    times_action->setCheckable(true);
    // The action's lambda is connected to triggered, which setChecked does not emit, so setting
    // the mark here does not toggle the times.
    times_action->setChecked(times_shown());
    menu.exec(event->globalPos());
}
