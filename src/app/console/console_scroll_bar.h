#pragma once

#include <QRect>
#include <QScrollBar>
#include <optional>

// The console's scroll bar. Text arriving changes its range at every frame,
// yet once the scroll-back is long its handle stays at its smallest at the
// end: it is painted again only when a change moves what it shows.
class ConsoleScrollBar : public QScrollBar {
  public:
    explicit ConsoleScrollBar(QWidget* parent = nullptr) : QScrollBar(Qt::Vertical, parent) {}

    // Sets the range from 0, the page step and the value together, and
    // repaints once if they changed its look. It emits no signal: the move
    // is not the player's.
    void set_lines(int maximum, int page_step, int value);

  protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // What its painting depends on besides its size and the pointer.
    struct Look {
        QRect handle;
        bool at_minimum = false;
        bool at_maximum = false;

        bool operator==(const Look&) const = default;
    };

    Look look() const;

    std::optional<Look> painted_;
    bool setting_ = false;
};
