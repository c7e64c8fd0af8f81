/*
 * Decides after appends how little of the viewport to paint again. It compares the last frame
 * shown with the present layout and end: a changed layout repaints everything, otherwise a plan is
 * made for each pane, from which pixels are moved and the remaining rows updated. Frames made up
 * of new rows may be put off by a timer that later runs the same path. The record of the last
 * frame must change only when a frame is really shown, since it stands for the pixels on the
 * screen.
 */
#include "app/console/console_repaint.h"

#include <QAbstractScrollArea>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// A difference in any of these means the old pixels cannot be reused. Unsplit, the top row is left
// out, because there it moves with the end and is handled by scrolling.
ConsoleRepaint::Layout ConsoleRepaint::layout() const {
    return {area_.viewport()->size(),
            styles_.point_size(),
            split_.is_split(),
            split_.is_split() ? panes_.reading_top() : RowPosition{},
            panes_.space().lines.first_line,
            panes_.text_left()};
}

ConsoleRepaint::ConsoleRepaint(QAbstractScrollArea& area, const SplitScrollback& split,
                               const ConsolePanes& panes, const ConsoleStyles& styles,
                               std::function<Clock::time_point()> now)
    : area_(area), split_(split), panes_(panes), styles_(styles), now_(std::move(now)) {
    // A single-shot timer is no longer active when its timeout arrives, so repaint_appended goes
    // on to paint instead of taking the frame for one still held.
    held_.setSingleShot(true);
    // A coarse timer may fire a little early, and a frame held back that
    // came before its period is up would be held again: one more wake-up.
    held_.setTimerType(Qt::PreciseTimer);
    show_held_by([this] { repaint_appended(); });
}

void ConsoleRepaint::show_held_by(std::function<void()> show) {
    // The earlier handler goes first, or one timeout would show the frame twice.
    QObject::disconnect(&held_, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(&held_, &QTimer::timeout, &held_, std::move(show));
}

RowPosition ConsoleRepaint::painted_end_top() const {
    // After a layout change the old top no longer fits the rows, so the present end is used.
    return shown_ && shown_->layout == layout() ? shown_->end_top : panes_.end_top();
}

void ConsoleRepaint::repaint_appended() {
    if (held_.isActive()) {
        // The held frame shows the newest text when it is due. A pass that
        // comes about then shows it: a stream's frames then come with its
        // passes, with no wake-up of their own.
        if (!last_whole_ || now_() - *last_whole_ < flood_period - flood_slack) {
            return;
        }
        // This pass shows the frame itself; left running, the timer would bring another.
        held_.stop();
    }
    const ShownFrame now{layout(), panes_.end_top(), panes_.space().lines.last_line};
    const QRect whole = area_.viewport()->rect();
    if (!shown_ || shown_->layout != now.layout) {
        area_.viewport()->update();
        shown_ = now;
        last_whole_.reset();
        return;
    }
    std::vector<PanePlan> panes;
    if (split_.shows_both_panes(panes_.space())) {
        const RowPosition reading_top = panes_.reading_top();
        // Old and new top are the same, as equal layouts have equal reading tops: this pane does
        // not scroll and repaints only if the open line is in sight.
        panes.push_back(
            plan_pane(panes_.reading_area(), reading_top, reading_top, shown_->open_line));
        panes.push_back(
            plan_pane(panes_.end_area(), shown_->end_top, now.end_top, shown_->open_line));
    } else if (split_.is_split()) {
        const RowPosition reading_top = panes_.reading_top();
        panes.push_back(plan_pane(whole, reading_top, reading_top, shown_->open_line));
    } else {
        panes.push_back(plan_pane(whole, shown_->end_top, now.end_top, shown_->open_line));
    }
    const bool all_new = std::any_of(panes.begin(), panes.end(),
                                     [](const PanePlan& pane) { return pane.plan.first_row == 0; });
    if (all_new) {
        const Clock::time_point at = now_();
        if (last_whole_ && at - *last_whole_ < flood_period - flood_slack) {
            // With 40 ms gone since the last whole frame, the timer gets 100 + 5 - 40 = 65 ms,
            // rounded up so as not to fire early. Returning here leaves shown_ alone, so the next
            // plan still starts from the pixels in sight.
            held_.start(std::chrono::ceil<std::chrono::milliseconds>(flood_period + flood_slack -
                                                                     (at - *last_whole_)));
            return;
        }
        last_whole_ = at;
    } else {
        // A frame that keeps some rows ends the stream, and the next whole one is shown without
        // waiting.
        last_whole_.reset();
    }
    for (PanePlan& pane : panes) {
        pane.inked = inked(pane);
        repaint_pane(pane);
    }
    shown_ = now;
}

ConsoleRepaint::PanePlan ConsoleRepaint::plan_pane(const QRect& area, RowPosition old_top,
                                                   RowPosition top, std::uint64_t open_line) const {
    const int height = styles_.row_height();
    // Rounded up to count a row cut off at the bottom: 610 pixels of 20-pixel rows make 31.
    const auto pane_rows = static_cast<std::uint64_t>((area.height() + height - 1) / height);
    const RowSpan lines = panes_.space().lines;
    const RowPosition changed{open_line, 0};
    // Rows from the open line on may differ, as that line can have grown. It is 0 when the pane
    // starts at or below that line, and pane_rows, meaning nothing in sight, when no distance is
    // found within the pane.
    const std::uint64_t first_changed =
        top >= changed ? 0 : rows_between(lines, top, changed, pane_rows).value_or(pane_rows);
    const PaneRepaint plan =
        PaneRepaint::plan(pane_rows, rows_between(lines, old_top, top, pane_rows), first_changed);
    return {area, old_top, top, {}, plan};
}

// Found only for a frame that is shown: it lays out every row in sight.
QRect ConsoleRepaint::inked(const PanePlan& pane) const {
    // The wider of the old and new ink counts: old text reaching further right than the new must
    // be wiped too.
    QRect inked = pane.area;
    inked.setRight(std::min(pane.area.right(), std::max(panes_.ink_right(pane.area, pane.old_top),
                                                        panes_.ink_right(pane.area, pane.top))));
    return inked;
}

void ConsoleRepaint::repaint_pane(const PanePlan& pane) {
    const int height = styles_.row_height();
    const auto pane_rows = static_cast<std::uint64_t>((pane.area.height() + height - 1) / height);
    const PaneRepaint& plan = pane.plan;
    const QRect& inked = pane.inked;
    // Under a fractional scale rows do not start on whole device pixels:
    // pixels moved would not line up with rows drawn afresh.
    QWidget& viewport = *area_.viewport();
    const qreal scale = viewport.devicePixelRatioF();
    if (plan.first_row == 0 || (plan.scroll_rows > 0 && scale != std::floor(scale))) {
        viewport.update(inked);
        return;
    }
    if (plan.scroll_rows > 0) {
        // Negative moves up: 3 rows of 18 pixels shift the pane by -54. It comes before the update
        // below, whose first_row counts from the new top.
        viewport.scroll(0, -static_cast<int>(plan.scroll_rows) * height, inked);
    }
    if (plan.first_row < pane_rows) {
        viewport.update(inked.adjusted(0, static_cast<int>(plan.first_row) * height, 0, 0));
    }
}
