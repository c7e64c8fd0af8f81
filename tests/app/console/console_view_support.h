#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <string>

#include "app/console/console_printers.h"
#include "app/console/console_view.h"
#include "app/console/logical_pixels.h"
#include "support/wait.h"

// A console on a window of its own, shown on the offscreen platform, with
// input sent as the window system would send it.
class ConsoleViewFixture : public testing::Test {
  protected:
    explicit ConsoleViewFixture(ScrollbackLimits limits = {}) : view(nullptr, limits) {
        view.resize(500, 300);
        view.show();
        QApplication::processEvents();
    }

    // Appends lines and waits until they are shown: the console shows what
    // arrives at most once a frame.
    void add_lines(int count, const std::string& text = "line ") {
        for (int i = 0; i < count; ++i) {
            view.append_text(text + std::to_string(added++) + "\n", ColourTag::white);
        }
        wait_for_frame();
    }
    void wait_for_frame() {
        ASSERT_TRUE(wait_until([this] { return !view.frame_pending(); }));
    }

    // The middle of the left half of a character's cell, where a click puts
    // the position before it.
    QPoint point_before(TextPosition position) const {
        const std::optional<QRect> cell = view.character_rect(position);
        EXPECT_TRUE(cell.has_value()) << "not in sight: line " << position.line;
        return cell ? QPoint(cell->left() + 1, cell->center().y()) : QPoint();
    }

    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          modifiers);
        timestamp += 10;
        event.setTimestamp(timestamp);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void press(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    }
    void drag_to(const QPoint& at) { mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(const QPoint& at) { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void click(const QPoint& at) {
        press(at);
        release(at);
    }
    // The second press of a double click, the button still held.
    void double_press(const QPoint& at) {
        click(at);
        press(at);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    }
    void double_click(const QPoint& at) {
        double_press(at);
        release(at);
    }

    // Turns the wheel by notches: positive away from the player (up).
    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at(view.viewport()->width() / 2, view.viewport()->height() / 2);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    QScrollBar* bar() const { return view.verticalScrollBar(); }
    bool bar_at_end() const { return bar()->value() == bar()->maximum(); }

    ConsoleView view;
    int added = 0;
    quint64 timestamp = 1'000'000;
};
