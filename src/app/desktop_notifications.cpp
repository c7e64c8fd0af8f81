/*
 * Sends each alert as an asynchronous Notify call on the session bus and keeps, for each topic,
 * the id the service answers with. show() passes that id along with the next alert of the same
 * topic, which then replaces the earlier one. The reply handler is the only writer of shown_.
 */
#include "app/desktop_notifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QImage>
#include <utility>

#include "build_config.h"

namespace {

constexpr int icon_size = 64;
const char* const program_name = "Tressil MUD Client";

// The "image-data" hint: width, height, row stride, alpha, bits per sample,
// channels and the RGBA bytes, so the icon shows even where it is not
// installed for the notification service to find by name.
struct NotificationImage {
    QImage rgba;
};

}  // namespace

Q_DECLARE_METATYPE(NotificationImage)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const NotificationImage& image) {
    out.beginStructure();
    // The order and types are those the hint's structure demands. The stride is in bytes: an image
    // 64 pixels wide has 64 * 4 = 256 per row, and 64 such rows make 16384 bytes.
    out << image.rgba.width() << image.rgba.height() << static_cast<int>(image.rgba.bytesPerLine())
        << true << 8 << 4
        << QByteArray(reinterpret_cast<const char*>(image.rgba.constBits()),
                      image.rgba.sizeInBytes());
    out.endStructure();
    return out;
}

// Never received; the type system wants both directions.
const QDBusArgument& operator>>(const QDBusArgument& in, NotificationImage& /*image*/) {
    return in;
}

}  // namespace

DesktopNotifications::DesktopNotifications(QIcon icon, QObject* parent)
    : QObject(parent), icon_(std::move(icon)) {
    // Without this, QtDBus cannot marshal the image held as a variant in the hints.
    qDBusRegisterMetaType<NotificationImage>();
}

void DesktopNotifications::show(const AwayAlert& alert) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    const auto kind = static_cast<std::size_t>(alert.topic);
    QVariantMap hints;
    hints.insert("desktop-entry", QString(build_config::app_id));
    if (!icon_.isNull()) {
        hints.insert(
            "image-data",
            QVariant::fromValue(NotificationImage{
                icon_.pixmap(icon_size).toImage().convertToFormat(QImage::Format_RGBA8888)}));
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    // The second argument is the id to replace, where 0 asks for a new notification. The body and
    // the actions are empty, and a timeout of -1 leaves the expiry to the service.
    call << QString(program_name) << shown_.at(kind) << QString(build_config::app_id)
         << QString::fromStdString(alert.summary) << QString() << QStringList() << hints
         << static_cast<int>(-1);
    auto* reply = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The topic is captured by value, because the alert is only a reference and the reply comes
    // after show() has returned.
    connect(reply, &QDBusPendingCallWatcher::finished, this,
            [this, kind](QDBusPendingCallWatcher* done) {
                const QDBusPendingReply<uint> id = *done;
                // An error reply leaves the id held before in place.
                if (id.isValid()) {
                    shown_.at(kind) = id.value();
                }
                done->deleteLater();
            });
}
