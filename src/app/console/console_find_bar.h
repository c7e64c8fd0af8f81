#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class ConsoleView;
class QLabel;
class QLineEdit;

// The find bar under the console: typing finds the nearest match at or above
// what is in sight; Return and Shift+Return go to the next and previous
// match; Escape closes the bar and gives the focus back.
class ConsoleFindBar : public QWidget {
  public:
    // `give_focus_back` belongs to `owner` and is called only while the
    // owner lives: the bar may outlive it.
    ConsoleFindBar(ConsoleView& console, QObject* owner, std::function<void()> give_focus_back,
                   QWidget* parent = nullptr);

    // Shows the bar with the focus in its text, which starts as the
    // console's selection when that is a short piece of one line.
    void open();
    void close_bar();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show_found(bool found);

    ConsoleView& console_;
    QPointer<QObject> owner_;
    std::function<void()> give_focus_back_;
    QLineEdit* text_;
    QLabel* status_;
};

// The console with its find bar under it, hidden until Ctrl+F.
QWidget* console_with_find_bar(ConsoleView* console, QObject* owner,
                               std::function<void()> give_focus_back);
