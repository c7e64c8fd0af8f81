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
    setValue(static_cast<int>(std::lround(shown * steps_per_percent)));
}
