#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;

// Gives a button's shortcut an action of its own: the key runs `pressed`
// instead of clicking the button. The button keeps its key, which screen
// readers tell as the key of its press, and a click (or a screen reader's
// press) still clicks it.
class ShortcutAction : public QObject {
  public:
    ShortcutAction(QAbstractButton* button, std::function<void()> pressed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> pressed_;
};
