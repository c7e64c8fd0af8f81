// ConsoleView: selecting with the mouse, copying, the context menu.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "app/console/console_view.h"
#include "app/console/word_bounds.h"

std::optional<TextRange> ConsoleView::selection() const {
    if (!selection_anchor_ || *selection_anchor_ == selection_head_) {
        return std::nullopt;
    }
    return TextRange{std::min(*selection_anchor_, selection_head_),
                     std::max(*selection_anchor_, selection_head_)};
}

void ConsoleView::select(TextRange range) {
    selection_anchor_ = range.begin;
    selection_head_ = range.end;
    viewport()->update();
}

void ConsoleView::select_all() {
    select({{text_.first_line(), 0}, text_end()});
}

void ConsoleView::clear_selection() {
    selection_anchor_.reset();
    viewport()->update();
}

std::string ConsoleView::selected_text() const {
    const std::optional<TextRange> range = selection();
    return range ? text_.text_between(range->begin, range->end) : std::string();
}

void ConsoleView::copy() const {
    if (selection()) {
        const std::string text = selected_text();
        QApplication::clipboard()->setText(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

TextRange ConsoleView::unit_at(TextPosition position, SelectBy unit) const {
    switch (unit) {
        case SelectBy::word: {
            const auto [begin, end] = word_bounds(text_.line(position.line).text, position.column);
            return {{position.line, begin}, {position.line, end}};
        }
        case SelectBy::line: {
            const TextPosition begin{position.line, 0};
            if (position.line < text_.last_line()) {
                return {begin, {position.line + 1, 0}};
            }
            return {begin, text_end()};
        }
        case SelectBy::character:
            break;
    }
    return {position, position};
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
    if (third_click) {
        select_by_ = SelectBy::line;
        anchor_unit_ = unit_at(at, SelectBy::line);
        select(anchor_unit_);
    } else if ((event->modifiers() & Qt::ShiftModifier) && selection_anchor_) {
        select_by_ = SelectBy::character;
        anchor_unit_ = {*selection_anchor_, *selection_anchor_};
        extend_selection_to(event->position().toPoint());
    } else {
        select_by_ = SelectBy::character;
        anchor_unit_ = {at, at};
        select(anchor_unit_);
    }
    last_double_click_ms_ = -1;
    dragging_ = true;
}

void ConsoleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const TextPosition at = position_at(event->position().toPoint());
    select_by_ = SelectBy::word;
    anchor_unit_ = unit_at(at, SelectBy::word);
    select(anchor_unit_);
    last_double_click_ms_ = static_cast<qint64>(event->timestamp());
    last_double_click_point_ = event->position().toPoint();
    dragging_ = true;
}

void ConsoleView::extend_selection_to(const QPoint& viewport_point) {
    const TextRange unit = unit_at(position_at(viewport_point), select_by_);
    if (unit.begin < anchor_unit_.begin) {
        selection_anchor_ = anchor_unit_.end;
        selection_head_ = unit.begin;
    } else {
        selection_anchor_ = anchor_unit_.begin;
        selection_head_ = unit.end;
    }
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
