#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "app/away_alerts.h"

class QWidget;
class DesktopNotifications;

// Tells a player away from the window what the window announces: asks for
// the player's attention (the desktop's urgency hint) and sends a desktop
// notification, as AwayAlerts decides, while no window of the program is the
// active one.
class AwayNotifier : public QObject {
  public:
    explicit AwayNotifier(QWidget* window);

    void heard(const Said& said);

    // Where alerts go; tests put their own function here. By default the
    // desktop's notification service.
    std::function<void(const AwayAlert& alert)> notify;
    // The clock that spaces alerts; tests put their own here.
    std::function<AwayAlerts::Clock::time_point()> clock = [] { return AwayAlerts::Clock::now(); };

  private:
    void send_due();

    QWidget* window_;
    AwayAlerts alerts_;
    QTimer later_;
    DesktopNotifications* desktop_;
};
