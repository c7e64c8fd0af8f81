#include "app/console/console_scroll_bar.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

// Its signals stay quiet: the scroll area would answer each with a layout
// of its children and a scroll that the view ignores, as the move is not the
// player's, at every frame of a stream.
void ConsoleScrollBar::set_lines(int maximum, int page_step, int value) {
    const QSignalBlocker quiet(this);
    setting_ = true;
    setRange(0, maximum);
    setPageStep(page_step);
    setValue(value);
    setting_ = false;
    sliderChange(SliderValueChange);
}

ConsoleScrollBar::Look ConsoleScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

// Between the steps of set_lines the look is half changed: it is judged at
// the end.
void ConsoleScrollBar::sliderChange(SliderChange change) {
    // Until the first paint painted_ is empty and equals no look, so changes pass.
    if (!setting_ && painted_ != look()) {
        QScrollBar::sliderChange(change);
    }
}

void ConsoleScrollBar::paintEvent(QPaintEvent* event) {
    painted_ = look();
    QScrollBar::paintEvent(event);
}
