#pragma once

#include <QObject>

class QEvent;
class QWidget;

// Fits a window, frame included, into its screen's available area once the
// window manager's frame is known. An X11 window manager frames a window
// only once it is shown, so a window that opened as large as the area left
// the frame's bottom, and the command line, below the screen. It acts at
// the first sight of a frame, and then goes; without a frame it never acts.
class FrameFit : public QObject {
  public:
    explicit FrameFit(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // True once the frame was known and the window fitted to it.
    bool fit();

    QWidget* window_;
};
