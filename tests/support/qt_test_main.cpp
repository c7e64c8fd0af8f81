#include <gtest/gtest.h>

#include <QApplication>

#include "net/queue_poll.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A handler that throws is a fault for these tests to find, not an
    // event to give up quietly.
    set_default_handler_failure(HandlerFailure::stop_program);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
