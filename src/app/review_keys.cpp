/*
 * Binds thirteen Alt shortcuts to one handler, press(), which counts quick repeats of a key and
 * answers through GameSpeech. The status keys say what their callbacks return. A line key walks
 * back through the scrollback for its line, and the repeat count chooses between saying, spelling
 * and copying it. The speech and the scrollback are held by reference, so both must outlive this
 * object's use of them.
 */
#include "app/review_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "app/console/scrollback.h"
#include "app/game_speech.h"
#include "app/spoken_text.h"

namespace {

constexpr int line_keys = 10;

// Alt+1 .. Alt+9, then Alt+0 for the tenth.
QKeyCombination line_key(int index) {
    const int digit = (index + 1) % line_keys;
    return Qt::AltModifier | static_cast<Qt::Key>(Qt::Key_0 + digit);
}

}  // namespace

std::optional<std::string> newest_line(const Scrollback& text, int newest,
                                       std::uint64_t looked_at) {
    int found = 0;
    const std::uint64_t first = text.first_line();
    // Blank lines use up `looked_at` too, so a long blank stretch can end the search. The bound is
    // tested before the step down because line numbers are unsigned and would wrap below 0.
    for (std::uint64_t line = text.end_line(); line > first && looked_at > 0; --looked_at) {
        --line;
        std::string said = spoken_line(text.line(line).text);
        if (!said.empty() && ++found == newest) {
            return said;
        }
    }
    return std::nullopt;
}

ReviewKeys::ReviewKeys(QWidget* window, GameSpeech& speech, const Scrollback& text,
                       Readings readings)
    : QObject(window), speech_(speech), text_(text), readings_(std::move(readings)) {
    const auto bind = [this, window](QKeyCombination keys, Key key) {
        auto* shortcut = new QShortcut(QKeySequence(keys), window);
        shortcut->setContext(Qt::WindowShortcut);
        // A held key would otherwise count as quick repeats and go on from saying the line to
        // spelling and copying it.
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, this, [this, key] { press(key); });
    };
    for (int i = 0; i < line_keys; ++i) {
        bind(line_key(i), static_cast<Key>(static_cast<int>(Key::line_1) + i));
    }
    bind(Qt::AltModifier | Qt::Key_H, Key::health);
    bind(Qt::AltModifier | Qt::Key_W, Key::war);
    bind(Qt::AltModifier | Qt::Key_T, Key::hunt);
}

void ReviewKeys::press(Key key) {
    const Clock::time_point now = clock();
    // The gap runs from the previous press, not the first: presses at 0, 500 and 1000 ms count as
    // three. Another key in between starts the count again.
    if (last_key_ == key && now - last_press_ <= repeat_interval) {
        ++presses_;
    } else {
        presses_ = 1;
    }
    last_key_ = key;
    last_press_ = now;
    switch (key) {
        case Key::health:
            speech_.say(readings_.health(), Urgency::reply);
            return;
        case Key::war:
            speech_.say(readings_.war(), Urgency::reply);
            return;
        case Key::hunt:
            speech_.say(readings_.hunt(), Urgency::reply);
            return;
        default:
            read_line(static_cast<int>(key) - static_cast<int>(Key::line_1) + 1, presses_);
            return;
    }
}

void ReviewKeys::read_line(int newest, int presses) {
    const std::optional<std::string> line = newest_line(text_, newest);
    if (!line) {
        speech_.say("No line " + std::to_string(newest), Urgency::reply);
        return;
    }
    if (presses == 1) {
        speech_.say(*line, Urgency::reply);
    } else if (presses == 2) {
        speech_.say(spelled(*line), Urgency::reply);
    } else {
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(line->data(), static_cast<qsizetype>(line->size())));
        speech_.say("Copied line " + std::to_string(newest), Urgency::reply);
    }
}
