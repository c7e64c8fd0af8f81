#include "app/away_notifier.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>

#include "app/desktop_notifications.h"

AwayNotifier::AwayNotifier(QWidget* window)
    : QObject(window),
      window_(window),
      desktop_(new DesktopNotifications(window->windowIcon(), this)) {
    notify = [this](const AwayAlert& alert) { desktop_->show(alert); };
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, [this] { send_due(); });
    window_->installEventFilter(this);
}

void AwayNotifier::heard(const Said& said) {
    if (alerts_.heard(said, window_->isActiveWindow())) {
        QApplication::alert(window_);
        send_due();
    }
}

void AwayNotifier::send_due() {
    const AwayAlerts::Clock::time_point now = clock();
    for (const AwayAlert& alert : alerts_.due(now)) {
        notify(alert);
    }
    if (const auto next = alerts_.next_due()) {
        later_.start(std::chrono::ceil<std::chrono::milliseconds>(*next - now));
    }
}

bool AwayNotifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ActivationChange &&
        window_->isActiveWindow()) {
        alerts_.window_activated();
        later_.stop();
    }
    return QObject::eventFilter(watched, event);
}
