// TressilMIPClient glue: open_connection, a new socket in place of the old one.

#include "app/tressil_mip_client.h"
#include "net/connection.h"

Failure TressilMIPClient::open_connection(const std::string& host, int port) {
    // The old socket is stopped before anything else, so its reader ends as
    // after a receive failure; it is released once that reader lets go of it.
    if (socket) {
        socket->stop();
    }
    socket = std::make_shared<Connection>();
    if (Failure failure = socket->connect(host, port)) {
        return failure;
    }
    if (Failure failure = socket->set_timeout(socket_timeout)) {
        return failure;
    }
    connected->store(true);
    logged_in = false;
    return std::nullopt;
}
