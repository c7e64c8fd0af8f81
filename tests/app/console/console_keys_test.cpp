/*
 * Hands key events straight to ConsoleKeys and checks which ones it reports as taken. Nothing
 * passes through Qt's event delivery, so neither the focus nor a parent widget can affect the
 * answer.
 */
#include "app/console/console_keys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/console/console_view_support.h"

namespace {

// The console takes its own keys only: the rest go on to the window, where
// typing reaches the command line.
TEST_F(ConsoleViewFixture, TheConsoleTakesItsOwnKeysOnly) {
    // A key counts together with its modifiers: A is taken with Ctrl but left alone without it,
    // when it is typing.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    } cases[] = {
        {Qt::Key_PageUp, Qt::NoModifier, true},  {Qt::Key_PageDown, Qt::NoModifier, true},
        {Qt::Key_Up, Qt::NoModifier, true},      {Qt::Key_Down, Qt::NoModifier, true},
        {Qt::Key_Home, Qt::NoModifier, true},    {Qt::Key_End, Qt::NoModifier, true},
        {Qt::Key_C, Qt::ControlModifier, true},  {Qt::Key_A, Qt::ControlModifier, true},
        {Qt::Key_A, Qt::NoModifier, false},      {Qt::Key_Left, Qt::NoModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false}, {Qt::Key_Tab, Qt::NoModifier, false},
    };
    // One object handles all the cases in turn, on the fixture's view.
    ConsoleKeys keys(view);
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(keys.press(event), c.taken)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
}

}  // namespace
