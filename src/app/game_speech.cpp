#include "app/game_speech.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <chrono>

#include "app/accessible_factory.h"
#include "app/spoken_text.h"

namespace {

class SpokenNoticeAccessible : public QAccessibleWidget {
  public:
    explicit SpokenNoticeAccessible(SpokenNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return static_cast<const SpokenNotice*>(widget())->said();
            case QAccessible::Description:
                // Said after the name otherwise.
                return {};
            default:
                return QAccessibleWidget::text(kind);
        }
    }
};

class GameSpeechAccessible : public QAccessibleWidget {
  public:
    explicit GameSpeechAccessible(GameSpeech* speech)
        : QAccessibleWidget(speech, QAccessible::StatusBar) {}
};

}  // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    install_accessible<SpokenNotice, SpokenNoticeAccessible>();
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
}

GameSpeech::GameSpeech(QWidget* parent) : QWidget(parent) {
    install_accessible<GameSpeech, GameSpeechAccessible>();
    // Nothing to see: it takes no room and no focus.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    ring_.reserve(ring_size);
    for (std::size_t i = 0; i < ring_size; ++i) {
        ring_.push_back(new SpokenNotice(this));
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { speak_due(); });
}

bool GameSpeech::listening() const {
    return accessibility_events || QAccessible::isActive();
}

void GameSpeech::say(std::string_view text, Urgency urgency) {
    if (!listening()) {
        if (!queue_.empty()) {
            queue_.clear();
            timer_.stop();
        }
        return;
    }
    if (!watching_keys_) {
        // Only once someone listens: until then no event costs anything.
        qApp->installEventFilter(this);
        watching_keys_ = true;
    }
    queue_.add(text, urgency);
    schedule();
}

// A screen reader stops talking at each key pressed (Orca's
// presentationInterrupt): what it was given is not said any more, and the
// next utterance is heard at once.
bool GameSpeech::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        queue_.interrupted(clock());
    }
    return QWidget::eventFilter(watched, event);
}

void GameSpeech::say_line(std::string_view shown) {
    if (!listening()) {
        return;
    }
    const std::string said = spoken_line(shown);
    if (has_words(said)) {
        say(said, Urgency::line);
    }
}

// What a pass brings is said together when it returns to the event loop;
// waiting lines when the last utterance is taken to be over.
void GameSpeech::schedule() {
    const SpeechQueue::Clock::time_point now = clock();
    const std::optional<SpeechQueue::Clock::time_point> due = queue_.next_due(now);
    if (!due) {
        timer_.stop();
        return;
    }
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    if (!timer_.isActive() || timer_.remainingTimeAsDuration() > delay) {
        timer_.start(delay);
    }
}

void GameSpeech::speak_due() {
    if (!listening()) {
        queue_.clear();
        return;
    }
    if (const std::optional<std::string> text = queue_.take(clock())) {
        speak(*text);
    }
    schedule();
}

void GameSpeech::speak(const std::string& text) {
    said_ = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    SpokenNotice* notice = ring_[next_];
    next_ = (next_ + 1) % ring_.size();
    notice->set_said(said_);
    // The new name first, so that a screen reader that reads the notice on
    // its showing reads the new words.
    QAccessibleEvent renamed(notice, QAccessible::NameChanged);
    send(renamed);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    send(shown);
}

void GameSpeech::send(QAccessibleEvent& event) {
    if (accessibility_events) {
        accessibility_events(event);
    } else if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&event);
    }
}
