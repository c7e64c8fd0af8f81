#include "app/scrolling_column.h"

#include <QEvent>
#include <QScrollBar>

#include "app/theme.h"

ScrollingColumn::ScrollingColumn(QWidget* column, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The wheel and the scroll bar move it; it takes no place in the Tab
    // order, which stays the window's controls.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    setWidgetResizable(true);
    setWidget(column);
    use_theme_colours(viewport());
}

QSize ScrollingColumn::sizeHint() const {
    const bool scrolls = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const int bar_width = scrolls ? verticalScrollBar()->sizeHint().width() : 0;
    return {widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width() + bar_width,
            widget()->sizeHint().height()};
}

QSize ScrollingColumn::minimumSizeHint() const {
    return {sizeHint().width(), QScrollArea::minimumSizeHint().height()};
}

void ScrollingColumn::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    follow_height();
}

bool ScrollingColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        follow_height();
    }
    return QScrollArea::eventFilter(watched, event);
}

// The bar decides nothing of the column's height, so showing it never
// changes whether it is needed.
void ScrollingColumn::follow_height() {
    const bool needed = widget()->minimumSizeHint().height() > height();
    const Qt::ScrollBarPolicy policy = needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (policy != verticalScrollBarPolicy()) {
        setVerticalScrollBarPolicy(policy);
        updateGeometry();
    }
}
