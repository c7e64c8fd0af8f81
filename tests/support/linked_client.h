#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>
#include <utility>
#include <vector>

#include "support/client_fixture.h"
#include "support/console_contents.h"
#include "support/loopback_listener.h"
#include "support/wait.h"

// A shown client that talks to a scripted game server on 127.0.0.1, with the
// error dialog recorded instead of shown.
class LinkedClient : public ClientFixture {
  protected:
    LinkedClient() {
        client->show_error = [this](const QString& title, const QString& text) {
            dialogs.emplace_back(title.toStdString(), text.toStdString());
        };
    }

    // Connects the client and returns the server's side of the connection.
    Peer connect_client() {
        client->connect_to_mud("127.0.0.1", listener.port());
        EXPECT_TRUE(wait_until([&] { return !client->link.connecting(); }));
        return listener.accept();
    }

    std::string console() const { return styled_console_text(*find<ConsoleView>("output")); }

    bool console_has(const std::string& text) const {
        return console().find(text) != std::string::npos;
    }

    // Collects what the server receives until `count` bytes have come,
    // running the client's event loop meanwhile.
    std::string server_receives(Peer& server, std::size_t count) {
        std::string got;
        wait_until([&] {
            got += server.take_available();
            return got.size() >= count;
        });
        return got;
    }

    void type_and_send(const QString& text) {
        find<QLineEdit>("cmd_entry")->setText(text);
        client->send_command();
    }

    LoopbackListener listener;
    std::vector<std::pair<std::string, std::string>> dialogs;
};
