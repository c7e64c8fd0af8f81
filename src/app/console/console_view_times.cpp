// ConsoleView: each line's time of arrival, shown before it and in a tooltip.
#include <QHelpEvent>
#include <QToolTip>
#include <ctime>

#include "app/console/console_view.h"

// The console reads it for every batch and every append outside one: Qt's
// local time costs microseconds, and even localtime_r is asked once a second
// only.
std::function<ArrivalTime()> ConsoleView::local_wall_clock() {
    return [second = std::time_t{-1}, local = ArrivalTime{0}]() mutable {
        const std::time_t now = std::time(nullptr);
        if (now != second) {
            std::tm parts{};
            const long offset = localtime_r(&now, &parts) != nullptr ? parts.tm_gmtoff : 0;
            second = now;
            local = static_cast<ArrivalTime>(now + offset);
        }
        return local;
    };
}

void ConsoleView::set_times_shown(bool shown) {
    if (shown == times_.shown()) {
        return;
    }
    times_.set_shown(shown);
    relayout();
}

std::optional<std::string> ConsoleView::arrival_under(const QPoint& viewport_point) const {
    const TextPosition at = panes_.position_at(viewport_point);
    const std::optional<QRect> cell = panes_.character_rect(at);
    const bool waiting = at.line == text_.last_line() && text_.line_length(at.line) == 0;
    if (!cell || waiting || viewport_point.y() < cell->top() ||
        viewport_point.y() > cell->bottom()) {
        return std::nullopt;
    }
    return "Arrived " + date_and_clock_text(text_.arrival_time(at.line));
}

bool ConsoleView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QAbstractScrollArea::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<std::string> arrival = arrival_under(help->pos())) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(*arrival), viewport());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}
