#include "app/console/console_repaint.h"

#include <QAbstractScrollArea>
#include <algorithm>
#include <cmath>

#include "app/console/pane_repaint.h"

ConsoleRepaint::Layout ConsoleRepaint::layout() const {
    return {area_.viewport()->size(),
            styles_.point_size(),
            split_.is_split(),
            split_.is_split() ? panes_.reading_top() : RowPosition{},
            panes_.space().lines.first_line,
            panes_.text_left()};
}

RowPosition ConsoleRepaint::painted_end_top() const {
    return shown_ && shown_->layout == layout() ? shown_->end_top : panes_.end_top();
}

void ConsoleRepaint::repaint_appended() {
    const ShownFrame now{layout(), panes_.end_top(), panes_.space().lines.last_line};
    const QRect whole = area_.viewport()->rect();
    if (!shown_ || shown_->layout != now.layout) {
        area_.viewport()->update();
    } else if (split_.shows_both_panes(panes_.space())) {
        const RowPosition reading_top = panes_.reading_top();
        repaint_pane(panes_.reading_area(), reading_top, reading_top, shown_->open_line);
        repaint_pane(panes_.end_area(), shown_->end_top, now.end_top, shown_->open_line);
    } else if (split_.is_split()) {
        const RowPosition reading_top = panes_.reading_top();
        repaint_pane(whole, reading_top, reading_top, shown_->open_line);
    } else {
        repaint_pane(whole, shown_->end_top, now.end_top, shown_->open_line);
    }
    shown_ = now;
}

void ConsoleRepaint::repaint_pane(const QRect& area, RowPosition old_top, RowPosition top,
                                  std::uint64_t open_line) {
    const int height = styles_.row_height();
    const auto pane_rows = static_cast<std::uint64_t>((area.height() + height - 1) / height);
    const RowSpan lines = panes_.space().lines;
    const RowPosition changed{open_line, 0};
    const std::uint64_t first_changed =
        top >= changed ? 0 : rows_between(lines, top, changed, pane_rows).value_or(pane_rows);
    const PaneRepaint plan =
        PaneRepaint::plan(pane_rows, rows_between(lines, old_top, top, pane_rows), first_changed);
    // Right of the rows' ink, shown or to show, the pane stays background:
    // neither moved nor painted.
    QRect inked = area;
    inked.setRight(std::min(
        area.right(), std::max(panes_.ink_right(area, old_top), panes_.ink_right(area, top))));
    // Under a fractional scale rows do not start on whole device pixels:
    // pixels moved would not line up with rows drawn afresh.
    QWidget& viewport = *area_.viewport();
    const qreal scale = viewport.devicePixelRatioF();
    if (plan.first_row == 0 || (plan.scroll_rows > 0 && scale != std::floor(scale))) {
        viewport.update(inked);
        return;
    }
    if (plan.scroll_rows > 0) {
        viewport.scroll(0, -static_cast<int>(plan.scroll_rows) * height, inked);
    }
    if (plan.first_row < pane_rows) {
        viewport.update(inked.adjusted(0, static_cast<int>(plan.first_row) * height, 0, 0));
    }
}
