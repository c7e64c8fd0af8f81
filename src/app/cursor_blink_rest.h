#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QWidget;

// Text cursors stop blinking after a spell without typing, as GTK desktops
// do, and stay shown: a blinking cursor repaints its field and sends it to
// the X server twice a second for as long as the window sits idle. The next
// key press or change of focus anywhere in the program sets them blinking
// again, at the desktop's rate.
//
// The blink rate is the program's (QStyleHints), so one rest serves every
// field; there is one per program at a time.
class CursorBlinkRest : public QObject {
  public:
    static constexpr std::chrono::milliseconds default_spell{10'000};

    explicit CursorBlinkRest(QObject* parent, std::chrono::milliseconds spell = default_spell);
    // Leaves the cursors blinking as it found them.
    ~CursorBlinkRest() override;
    CursorBlinkRest(const CursorBlinkRest&) = delete;
    CursorBlinkRest& operator=(const CursorBlinkRest&) = delete;

    bool resting() const { return resting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rest();
    void wake();
    void watch(QWidget* old, QWidget* now);

    QTimer spell_;
    bool resting_ = false;
    // The blink's period while resting, to set back on waking.
    int flash_time_ = 0;
};
