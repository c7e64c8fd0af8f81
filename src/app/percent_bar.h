#pragma once

#include <QProgressBar>
#include <QString>
#include <string_view>

// A progress bar that shows a percentage from 0 to 100 with a fraction.
// QProgressBar holds whole numbers and ignores values outside its range, so
// the bar keeps the exact percentage and shows it clamped: more than 100
// fills the bar, less than 0 leaves it empty.
//
// Screen readers get the percentage it shows as its value (not the steps it
// counts in), its caption with its reading as its accessible name ("HP 37 of
// 50,"; without a caption, what it measures), and the reading it stands for
// ("37/50") as its description.
class PercentBar : public QProgressBar {
    Q_OBJECT

  public:
    static constexpr int steps_per_percent = 100;

    explicit PercentBar(QWidget* parent = nullptr);

    void set_percent(double percent);
    // The percentage and, in words, the reading it stands for; ASCII.
    // Whether the reading differs from the one held before.
    bool set_reading(double percent, std::string_view reading);
    double percent() const { return percent_; }
    // Never shown, yet QProgressBar formats it through the locale at every
    // new value to decide whether to repaint: a prompt would pay for two.
    QString text() const override { return {}; }
    // What the bar shows: the percentage clamped to 0..100.
    double shown_percent() const;
    const QString& reading() const { return reading_; }

    // What the bar shows ("HP"): once set, its accessible name is what it
    // reads, as a screen reader says it before the percentage: "HP 45 of
    // 60," ("..., 75 percent").
    void set_caption(std::string_view caption);
    const QString& caption() const { return caption_; }

  private:
    double percent_ = 0.0;
    QString reading_;
    QString caption_;
};
