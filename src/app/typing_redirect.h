#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Text typed while the focus is on one of the watched widgets goes to the
// command line, which takes the focus, as in terminal clients: after a click
// on the console or a button the player just goes on typing, and Return
// sends. The window itself is watched too, for the keys that reach it while
// no widget has the focus, as when it has just opened: nothing typed before
// the first click is lost. Keys that do something where they are pressed
// stay there (shortcuts such as F5 and Ctrl+F never arrive here): Tab,
// Return, arrows, pages, anything with Ctrl, Alt or Meta (Ctrl+C copies in
// the console), and Space on a button or check box, which presses it.
class TypingRedirect : public QObject {
  public:
    TypingRedirect(QLineEdit* command_line, QObject* parent);

    void watch(QWidget* widget);

    // Whether a key pressed on `widget` is text for the command line.
    static bool is_typed_text(const QKeyEvent& event, const QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* command_line_;
};
