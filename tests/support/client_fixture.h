#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/away_notifier.h"
#include "app/tressil_mip_client.h"
#include "app/value_label.h"
#include "support/wait.h"

// A client on its own window, shown on the offscreen platform, with lookups
// of its widgets by object name the way a person would find them.
class ClientFixture : public testing::Test {
  protected:
    ClientFixture() : client(std::make_unique<TressilMIPClient>(window.get())) {
        // Never the desktop of whoever runs the tests.
        client->away_notifier->notify = [](const AwayAlert& /*alert*/) {};
        window->show();
        QApplication::processEvents();
    }

    template <typename W = QWidget>
    W* find(const char* name) const {
        W* widget = window->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << "no widget named " << name;
        return widget;
    }

    // The text a label holds, whether one of Qt's or one showing a value.
    QString text_of(const char* label_name) const {
        QWidget* widget = find(label_name);
        if (const auto* value = qobject_cast<ValueLabel*>(widget)) {
            return value->text();
        }
        const auto* label = qobject_cast<QLabel*>(widget);
        EXPECT_NE(label, nullptr) << label_name << " is not a label";
        return label != nullptr ? label->text() : QString();
    }

    // Opens the client's connection and waits for the outcome; the limit is
    // beyond the client's own connect time-out, so an outcome always comes.
    Failure open_and_wait(const std::string& host, int port) {
        auto outcome = std::make_shared<std::optional<Failure>>();
        client->open_connection(host, port,
                                [outcome](const Failure& failure) { *outcome = failure; });
        wait_until([&] { return outcome->has_value(); }, client->connect_timeout * 2);
        return outcome->value_or("no outcome");
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<TressilMIPClient> client;
};
