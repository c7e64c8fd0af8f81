#pragma once

#include <QKeyCombination>

class ConsoleView;
class QKeyEvent;

// The console's keys: the window's shortcuts for its zoom and saving, and
// the keys that copy, select and scroll while it has the focus.
class ConsoleKeys {
  public:
    explicit ConsoleKeys(ConsoleView& view) : view_(view) {}

    // "Show Times", wherever the focus is.
    static constexpr QKeyCombination show_times_key = Qt::CTRL | Qt::Key_T;

    void install_shortcuts();
    // False when the key is not the console's: it goes on to its parents.
    bool press(const QKeyEvent& event);

  private:
    ConsoleView& view_;
};
