#pragma once

#include <QIcon>
#include <QObject>
#include <array>
#include <cstddef>

#include "app/away_alerts.h"

// The freedesktop notification service on the session bus: each alert shows
// with the program's name and icon, in place of the last one of its kind.
// Calls never wait for the service; with none, nothing happens and nothing
// is said.
class DesktopNotifications : public QObject {
  public:
    explicit DesktopNotifications(QIcon icon, QObject* parent = nullptr);

    void show(const AwayAlert& alert);

  private:
    static constexpr auto kind_count = static_cast<std::size_t>(AnnouncementTopic::count_);

    QIcon icon_;
    // The service's id of the notification shown last of each kind; 0 for none.
    std::array<uint, kind_count> shown_{};
};
