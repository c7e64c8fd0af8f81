// TressilMIPClient glue: open_connection, a new socket in place of the old one, and the link's end.

#include <QMetaObject>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "app/tressil_mip_client.h"
#include "net/connection.h"

void TressilMIPClient::open_connection(const std::string& host, int port,
                                       std::function<void(const Failure&)> done) {
    // A connect still under way is replaced without a word.
    if (pending_connect) {
        pending_connect->abandon();
        pending_connect.reset();
    }
    // The old socket is stopped before anything else, so its reader ends as
    // after a receive failure; it is released once that reader lets go of it.
    if (socket) {
        socket->stop();
    }
    socket = std::make_shared<Connection>();
    const std::uint64_t attempt = ++connect_attempts;
    connect_done = std::move(done);
    try {
        // The connect thread may only post the outcome to the UI thread; the
        // attempt is abandoned before this client goes away.
        pending_connect =
            ConnectAttempt::start(socket, {host, port}, [this, attempt](const Failure& failure) {
                QMetaObject::invokeMethod(
                    this, [this, attempt, failure] { finish_open(attempt, failure); },
                    Qt::QueuedConnection);
            });
    } catch (const std::system_error& e) {
        finish_open(attempt, std::string(e.what()));
        return;
    }
    QTimer::singleShot(connect_timeout, Qt::PreciseTimer, this, [this, attempt] {
        if (attempt == connect_attempts && pending_connect) {
            pending_connect->abandon();
            finish_open(attempt, std::string(std::strerror(ETIMEDOUT)));
        }
    });
}

void TressilMIPClient::finish_open(std::uint64_t attempt, Failure failure) {
    if (attempt != connect_attempts || !connect_done) {
        return;
    }
    pending_connect.reset();
    if (!failure) {
        failure = socket->set_timeout(socket_timeout);
    }
    if (!failure) {
        connected->store(true);
        logged_in = false;
    }
    std::exchange(connect_done, nullptr)(failure);
}

void TressilMIPClient::end_link() {
    if (pending_connect) {
        pending_connect->abandon();
    }
    connected->store(false);
    if (socket) {
        socket->stop();
    }
}
