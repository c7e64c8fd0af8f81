// Text cursors stop blinking after a spell without typing and stay shown;
// typing or a change of focus sets them blinking again.
#include "app/cursor_blink_rest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>
#include <ostream>

#include "support/wait.h"

namespace {

using namespace std::chrono_literals;

int flash_time() {
    return QGuiApplication::styleHints()->cursorFlashTime();
}

// Two fields in an active window, the first with the focus, and a rest
// whose spell is short.
class BlinkRest : public testing::Test {
  protected:
    BlinkRest() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(first);
        column->addWidget(second);
        first->setText("look");
        auto* up = new QShortcut(QKeySequence(Qt::Key_Up), first);
        up->setContext(Qt::WidgetShortcut);
        QObject::connect(up, &QShortcut::activated, first, [this] { first->setText("kill"); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        rest.emplace(&window, 50ms);
    }

    bool rests() {
        return wait_until([&] { return rest->resting(); });
    }

    const int blinking = flash_time();
    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    std::optional<CursorBlinkRest> rest;
};

TEST_F(BlinkRest, StopsAfterTheSpellWithTheCursorShown) {
    ASSERT_GT(blinking, 0) << "the platform's cursors do not blink";
    // Just after a change of focus the cursor is shown.
    const QImage shown = first->grab().toImage();
    ASSERT_TRUE(rests());
    EXPECT_EQ(flash_time(), 0);
    QApplication::processEvents();
    EXPECT_EQ(first->grab().toImage(), shown) << "the resting cursor is hidden";
}

struct Wake {
    const char* name;
    // Done with the focus on the first field.
    std::function<void(QLineEdit& first, QLineEdit& second)> act;

    friend void PrintTo(const Wake& wake, std::ostream* out) { *out << wake.name; }
};

class BlinkWakes : public BlinkRest, public testing::WithParamInterface<Wake> {
  public:
    void act() { GetParam().act(*first, *second); }
};

TEST_P(BlinkWakes, BlinksAgainAtTheDesktopsRateThenRestsAgain) {
    ASSERT_TRUE(rests());
    act();
    EXPECT_FALSE(rest->resting());
    EXPECT_EQ(flash_time(), blinking);
    ASSERT_TRUE(rests());
    EXPECT_EQ(flash_time(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlinkWakes,
    testing::Values(
        Wake{"key_press", [](QLineEdit& first, QLineEdit&) { QTest::keyClick(&first, Qt::Key_A); }},
        Wake{"key_without_text",
             [](QLineEdit& first, QLineEdit&) { QTest::keyClick(&first, Qt::Key_Shift); }},
        Wake{"key_bound_to_a_shortcut",
             [](QLineEdit& first, QLineEdit&) {
                 QTest::keyClick(&first, Qt::Key_Up);
                 EXPECT_EQ(first.text(), "kill") << "the shortcut did not take the key";
             }},
        Wake{"input_method_text",
             [](QLineEdit& first, QLineEdit&) {
                 QInputMethodEvent typed;
                 typed.setCommitString("é");
                 QApplication::sendEvent(&first, &typed);
             }},
        Wake{"focus_to_another_field", [](QLineEdit&, QLineEdit& second) { second.setFocus(); }}),
    [](const testing::TestParamInfo<Wake>& info) { return info.param.name; });

// Nothing is left changed for the rest of the program once the rest is gone.
TEST_F(BlinkRest, GoneWhileRestingLeavesCursorsBlinking) {
    ASSERT_TRUE(rests());
    rest.reset();
    EXPECT_EQ(flash_time(), blinking);
}

}  // namespace
