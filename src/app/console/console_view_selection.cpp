// ConsoleView: selecting with the mouse, copying, the context menu.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "app/console/console_view.h"

std::optional<TextRange> ConsoleView::selection() const {
    return selection_.range();
}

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
    if (selection()) {
        const std::string text = selected_text();
        QApplication::clipboard()->setText(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void ConsoleView::mousePressEvent(QMouseEvent* event) {
    if (open_link_at(*event)) {
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const TextPosition at = position_at(event->position().toPoint());
    const bool third_click =
        last_double_click_ms_ >= 0 &&
        static_cast<qint64>(event->timestamp()) - last_double_click_ms_ <
            QApplication::doubleClickInterval() &&
        (event->position().toPoint() - last_double_click_point_).manhattanLength() <
            QApplication::startDragDistance();
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    if (third_click) {
        selection_.start(at, TextSelection::Unit::line);
    } else if (!extend || !selection_.extend_from_anchor(at)) {
        selection_.start(at, TextSelection::Unit::character);
    }
    viewport()->update();
    last_double_click_ms_ = -1;
    dragging_ = true;
}

void ConsoleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    selection_.start(position_at(event->position().toPoint()), TextSelection::Unit::word);
    viewport()->update();
    last_double_click_ms_ = static_cast<qint64>(event->timestamp());
    last_double_click_point_ = event->position().toPoint();
    dragging_ = true;
}

void ConsoleView::extend_selection_to(const QPoint& viewport_point) {
    selection_.extend_to(position_at(viewport_point));
    viewport()->update();
}

void ConsoleView::mouseMoveEvent(QMouseEvent* event) {
    show_link_cursor(event->position().toPoint());
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    last_drag_point_ = event->position().toPoint();
    extend_selection_to(last_drag_point_);
    const bool outside = last_drag_point_.y() < 0 || last_drag_point_.y() >= viewport()->height();
    if (outside && !auto_scroll_timer_.isActive()) {
        auto_scroll_timer_.start();
    } else if (!outside) {
        auto_scroll_timer_.stop();
    }
}

// A drag above or below the view scrolls it, a row at a time.
void ConsoleView::auto_scroll() {
    scroll_by_rows(last_drag_point_.y() < 0 ? -1 : 1);
    extend_selection_to(last_drag_point_);
}

void ConsoleView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = false;
    auto_scroll_timer_.stop();
    QClipboard* clipboard = QApplication::clipboard();
    if (selection() && clipboard->supportsSelection()) {
        const std::string text = selected_text();
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                           QClipboard::Selection);
    }
}

void ConsoleView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy_action = menu.addAction("Copy", this, [this] { copy(); });
    copy_action->setShortcut(QKeySequence::Copy);
    copy_action->setEnabled(selection().has_value());
    menu.addAction("Select All", this, [this] { select_all(); })
        ->setShortcut(QKeySequence::SelectAll);
    menu.addSeparator();
    menu.addAction("Find...", this, [this] { emit find_requested(); })
        ->setShortcut(QKeySequence::Find);
    menu.addAction("Save As...", this, [this] { save_as(); })->setShortcut(QKeySequence::Save);
    menu.exec(event->globalPos());
}
