#pragma once

#include <QScrollArea>

// A column of fixed width that scrolls up and down when it is shorter than
// its contents, rather than squeezing them. Its own scroll bar goes beside
// the column, never over it, so the column keeps its width.
class ScrollingColumn : public QScrollArea {
  public:
    explicit ScrollingColumn(QWidget* column, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Shows the scroll bar exactly while the column needs it, and asks for
    // the width that the bar takes.
    void follow_height();
};
