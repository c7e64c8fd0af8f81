#include "app/percent_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <cmath>

#include "app/accessible_factory.h"
#include "app/spoken_text.h"

namespace {

class PercentBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit PercentBarAccessible(PercentBar* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Value:
                return QString::number(bar()->shown_percent(), 'g', 4) + '%';
            case QAccessible::Description:
                return bar()->reading();
            case QAccessible::Name:
                if (!bar()->caption().isEmpty()) {
                    return QString::fromStdString(
                               spoken_reading(bar()->caption().toStdString(),
                                              bar()->reading().toStdString())) +
                           ',';
                }
                return QAccessibleWidget::text(kind);
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QVariant currentValue() const override { return bar()->shown_percent(); }
    // The game sets it, not the player.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

  private:
    const PercentBar* bar() const { return static_cast<const PercentBar*>(widget()); }
};

}  // namespace

PercentBar::PercentBar(QWidget* parent) : QProgressBar(parent) {
    install_accessible<PercentBar, PercentBarAccessible>();
    setRange(0, 100 * steps_per_percent);
    setTextVisible(false);
    // A new QProgressBar sits in its reset state (-1); ours starts empty.
    set_percent(0.0);
}

double PercentBar::shown_percent() const {
    return std::isnan(percent_) ? 0.0 : std::clamp(percent_, 0.0, 100.0);
}

void PercentBar::set_percent(double percent) {
    percent_ = percent;
    const auto steps = static_cast<int>(std::lround(shown_percent() * steps_per_percent));
    if (steps == value()) {
        return;
    }
    // QProgressBar::setValue paints at once whenever the bar moves by a
    // pixel, and with it everything else waiting to be painted, the console
    // included: a prompt would cost a whole window's paint. Without updates
    // it only takes the value, and the bar is painted with the rest of the
    // window when the event loop comes round. It tells screen readers of
    // the new value itself.
    setUpdatesEnabled(false);
    setValue(steps);
    setUpdatesEnabled(true);
}

bool PercentBar::set_reading(double percent, std::string_view reading) {
    set_percent(percent);
    if (reading_ == QLatin1String(reading.data(), static_cast<qsizetype>(reading.size()))) {
        return false;
    }
    reading_ = QString::fromLatin1(reading.data(), static_cast<qsizetype>(reading.size()));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        if (!caption_.isEmpty()) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    return true;
}

void PercentBar::set_caption(std::string_view caption) {
    caption_ = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}
