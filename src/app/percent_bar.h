#pragma once

#include <QProgressBar>

// A progress bar that shows a percentage from 0 to 100 with a fraction.
// QProgressBar holds whole numbers and ignores values outside its range, so
// the bar keeps the exact percentage and shows it clamped: more than 100
// fills the bar, less than 0 leaves it empty.
class PercentBar : public QProgressBar {
  public:
    static constexpr int steps_per_percent = 100;

    explicit PercentBar(QWidget* parent = nullptr);

    void set_percent(double percent);
    double percent() const { return percent_; }

  private:
    double percent_ = 0.0;
};
