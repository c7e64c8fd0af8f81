#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>

#include "app/tressil_mip_client.h"

// A client on its own window, shown on the offscreen platform, with lookups
// of its widgets by object name the way a person would find them.
class ClientFixture : public testing::Test {
  protected:
    ClientFixture() : client(std::make_unique<TressilMIPClient>(window.get())) {
        window->show();
        QApplication::processEvents();
    }

    template <typename W = QWidget>
    W* find(const char* name) const {
        W* widget = window->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << "no widget named " << name;
        return widget;
    }

    QString text_of(const char* label_name) const { return find<QLabel>(label_name)->text(); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<TressilMIPClient> client;
};
