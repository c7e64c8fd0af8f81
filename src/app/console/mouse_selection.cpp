/*
 * Turns mouse events into changes of a text selection, repainting the viewport after each one. A
 * press or double click starts or extends the selection and sets dragging_; moves then extend it
 * until release clears the flag. A pointer held still above or below the viewport need send no
 * more moves, so a timer scrolls and extends from last_drag_point_ meanwhile.
 */
#include "app/console/mouse_selection.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>

#include "app/console/console_view.h"

namespace {

constexpr std::chrono::milliseconds auto_scroll_period{50};

}  // namespace

MouseSelection::MouseSelection(ConsoleView& view, TextSelection& selection)
    : view_(view), selection_(selection) {
    auto_scroll_timer_.setInterval(auto_scroll_period);
    // The timer is also the context object, so the connection ends with this member and the
    // captured `this` is not used after it.
    QObject::connect(&auto_scroll_timer_, &QTimer::timeout, &auto_scroll_timer_,
                     [this] { auto_scroll(); });
}

void MouseSelection::press(const QMouseEvent& event) {
    const TextPosition at = view_.position_at(event.position().toPoint());
    const bool extend = (event.modifiers() & Qt::ShiftModifier) != 0;
    // A third click wins over Shift. Without an anchor to extend from, a Shift+click starts afresh
    // like a plain one.
    if (is_third_click(event)) {
        selection_.start(at, TextSelection::Unit::line);
    } else if (!extend || !selection_.extend_from_anchor(at)) {
        selection_.start(at, TextSelection::Unit::character);
    }
    view_.viewport()->update();
    // Forgotten on every press, so one double click leads to at most one line selection.
    last_double_click_ms_ = -1;
    dragging_ = true;
}

bool MouseSelection::is_third_click(const QMouseEvent& event) const {
    return last_double_click_ms_ >= 0 &&
           static_cast<qint64>(event.timestamp()) - last_double_click_ms_ <
               QApplication::doubleClickInterval() &&
           (event.position().toPoint() - last_double_click_point_).manhattanLength() <
               QApplication::startDragDistance();
}

void MouseSelection::double_click(const QMouseEvent& event) {
    selection_.start(view_.position_at(event.position().toPoint()), TextSelection::Unit::word);
    view_.viewport()->update();
    last_double_click_ms_ = static_cast<qint64>(event.timestamp());
    last_double_click_point_ = event.position().toPoint();
    dragging_ = true;
}

void MouseSelection::move(const QMouseEvent& event) {
    if (!dragging_ || !(event.buttons() & Qt::LeftButton)) {
        return;
    }
    last_drag_point_ = event.position().toPoint();
    extend_to(last_drag_point_);
    // Viewport rows run from 0 to height - 1: at height 400, y 399 is inside and 400 is outside.
    const bool outside =
        last_drag_point_.y() < 0 || last_drag_point_.y() >= view_.viewport()->height();
    // Starting an active QTimer restarts its interval, so moves arriving faster than the period
    // would keep putting the scroll off.
    if (outside && !auto_scroll_timer_.isActive()) {
        auto_scroll_timer_.start();
    } else if (!outside) {
        auto_scroll_timer_.stop();
    }
}

void MouseSelection::release() {
    dragging_ = false;
    auto_scroll_timer_.stop();
    QClipboard* clipboard = QApplication::clipboard();
    if (selection_.range() && clipboard->supportsSelection()) {
        const std::string text = selection_.text();
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                           QClipboard::Selection);
    }
}

void MouseSelection::extend_to(const QPoint& viewport_point) {
    selection_.extend_to(view_.position_at(viewport_point));
    view_.viewport()->update();
}

// A drag above or below the view scrolls it, a row at a time.
void MouseSelection::auto_scroll() {
    view_.scroll_by_rows(last_drag_point_.y() < 0 ? -1 : 1);
    extend_to(last_drag_point_);
}
