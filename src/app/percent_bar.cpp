#include "app/percent_bar.h"

#include <algorithm>
#include <cmath>

PercentBar::PercentBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100 * steps_per_percent);
    setTextVisible(false);
    // A new QProgressBar sits in its reset state (-1); ours starts empty.
    set_percent(0.0);
}

void PercentBar::set_percent(double percent) {
    percent_ = percent;
    const double shown = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    const auto steps = static_cast<int>(std::lround(shown * steps_per_percent));
    if (steps == value()) {
        return;
    }
    // QProgressBar::setValue paints at once whenever the bar moves by a
    // pixel, and with it everything else waiting to be painted, the console
    // included: a prompt would cost a whole window's paint. Without updates
    // it only takes the value, and the bar is painted with the rest of the
    // window when the event loop comes round.
    setUpdatesEnabled(false);
    setValue(steps);
    setUpdatesEnabled(true);
}
