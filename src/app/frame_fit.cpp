/*
 * Watches a window's move, resize and show events until its frame differs from its inside, then
 * corrects size and place once and deletes itself.
 */
#include "app/frame_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "app/first_window_size.h"

namespace {

DesktopArea area_of(const QRect& rect) {
    return {rect.x(), rect.y(), {rect.width(), rect.height()}};
}

}  // namespace

FrameFit::FrameFit(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool FrameFit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == window_ &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && fit()) {
        // deleteLater() waits for the event loop, so the filter comes off now, before further
        // events could fit the window again.
        window_->removeEventFilter(this);
        deleteLater();
    }
    return false;
}

bool FrameFit::fit() {
    const QScreen* screen = window_->screen();
    const QRect frame = window_->frameGeometry();
    const QRect inside = window_->geometry();
    if (screen == nullptr || !window_->isVisible() || frame == inside) {
        return false;
    }
    // QRect's right() and bottom() are one less than the true edge in both rectangles, so the
    // differences come out exact.
    const FrameMargins margins{inside.left() - frame.left(), inside.top() - frame.top(),
                               frame.right() - inside.right(), frame.bottom() - inside.bottom()};
    const QSize least = window_->minimumSizeHint();
    const DesktopArea place =
        framed_window_place(area_of(frame), margins, {least.width(), least.height()},
                            area_of(screen->availableGeometry()));
    if (place != area_of(frame)) {
        // resize() takes the size without the frame, while move() takes the frame's own corner.
        window_->resize(place.extent.width - margins.left - margins.right,
                        place.extent.height - margins.top - margins.bottom);
        window_->move(place.x, place.y);
    }
    return true;
}
