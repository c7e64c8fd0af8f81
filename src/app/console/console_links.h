#pragma once

#include <QPoint>
#include <functional>
#include <optional>
#include <string>

#include "app/console/console_panes.h"
#include "app/console/scrollback.h"

class QAbstractScrollArea;
class QMouseEvent;
class QUrl;

// Web addresses in the console: the one under a point, a pointing hand over
// it, and Ctrl+click to open it.
class ConsoleLinks {
  public:
    ConsoleLinks(QAbstractScrollArea& area, const Scrollback& text, const ConsolePanes& panes)
        : area_(area), text_(text), panes_(panes) {}

    std::optional<std::string> address_under(const QPoint& viewport_point) const;
    // Whether the press was a Ctrl+click on an address, which is then
    // opened with `open` (the desktop's browser when it is empty).
    bool open_at(const QMouseEvent& event, const std::function<void(const QUrl&)>& open) const;
    void show_cursor(const QPoint& viewport_point);

  private:
    QAbstractScrollArea& area_;
    const Scrollback& text_;
    const ConsolePanes& panes_;
};
