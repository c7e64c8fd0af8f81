#include "app/cursor_blink_rest.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

CursorBlinkRest::CursorBlinkRest(QObject* parent, std::chrono::milliseconds spell)
    : QObject(parent) {
    spell_.setSingleShot(true);
    spell_.setTimerType(Qt::CoarseTimer);
    spell_.setInterval(spell);
    connect(&spell_, &QTimer::timeout, this, [this] { rest(); });
    // Only the field with the focus is watched for keys: a filter on the
    // whole program would see every event of a busy stream.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        watch(old, now);
        wake();
    });
    watch(nullptr, QApplication::focusWidget());
    spell_.start();
}

CursorBlinkRest::~CursorBlinkRest() {
    if (resting_) {
        QGuiApplication::styleHints()->setCursorFlashTime(flash_time_);
    }
}

// A flash time of 0 keeps a cursor shown without blinking; every field
// hears of the change at once.
void CursorBlinkRest::rest() {
    const int flash_time = QGuiApplication::styleHints()->cursorFlashTime();
    if (resting_ || flash_time == 0) {
        return;
    }
    flash_time_ = flash_time;
    resting_ = true;
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CursorBlinkRest::wake() {
    if (resting_) {
        resting_ = false;
        QGuiApplication::styleHints()->setCursorFlashTime(flash_time_);
    }
    spell_.start();
}

void CursorBlinkRest::watch(QWidget* old, QWidget* now) {
    if (old != nullptr) {
        old->removeEventFilter(this);
    }
    if (now != nullptr) {
        now->installEventFilter(this);
    }
}

bool CursorBlinkRest::eventFilter(QObject* /*watched*/, QEvent* event) {
    // A key bound to a shortcut comes as its override only.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            wake();
            break;
        default:
            break;
    }
    return false;
}
