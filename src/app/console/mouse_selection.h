#pragma once

#include <QPoint>
#include <QTimer>

#include "app/console/text_selection.h"

class ConsoleView;
class QMouseEvent;

// Selecting in the console with the left button: a click, a double click
// (words), a third click (lines), Shift+click (from the anchor), and a drag,
// which scrolls the view a row at a time while it is held above or below it.
// Letting go puts the selection on the primary selection, where there is one.
class MouseSelection {
  public:
    MouseSelection(ConsoleView& view, TextSelection& selection);

    void press(const QMouseEvent& event);
    void double_click(const QMouseEvent& event);
    void move(const QMouseEvent& event);
    void release();

  private:
    bool is_third_click(const QMouseEvent& event) const;
    void extend_to(const QPoint& viewport_point);
    void auto_scroll();

    ConsoleView& view_;
    TextSelection& selection_;
    bool dragging_ = false;
    QTimer auto_scroll_timer_;
    QPoint last_drag_point_;
    qint64 last_double_click_ms_ = -1;
    QPoint last_double_click_point_;
};
