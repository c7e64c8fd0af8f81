/*
 * Connects the alert rules to Qt: what the window says goes through heard() to the rules, and what
 * they release goes out through notify. A single-shot timer calls send_due() again for alerts
 * still held back by the spacing, until the application becomes active and the timer is stopped.
 */
#include "app/away_notifier.h"

#include <QApplication>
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
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    alerts_.window_activated();
                    later_.stop();
                }
            });
}

void AwayNotifier::heard(const Said& said) {
    // A dialog of the program's own, the save's progress say, is the
    // player looking at it too.
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (alerts_.heard(said, active)) {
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
        // Rounded up, so the wait is not cut short of the due time. Whatever still waits after
        // due(now) is free only later than now, so the difference is positive. Starting a running
        // timer replaces its earlier wait.
        later_.start(std::chrono::ceil<std::chrono::milliseconds>(*next - now));
    }
}
