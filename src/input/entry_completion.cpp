#include "input/entry_completion.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <optional>

namespace {

// Pressed on the way to a key with them (Shift for Shift+Tab), they end
// nothing.
bool is_modifier_only(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

EntryCompletion::EntryCompletion(QLineEdit* entry, const RecentWords& words, QObject* parent)
    : QObject(parent), entry_(entry), words_(words) {
    entry_->installEventFilter(this);
}

bool EntryCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (watched != entry_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    return key_pressed(key->key(), key->modifiers());
}

// True when the key completed, went back or restored; false leaves it to
// the entry and to Qt's focus keys.
bool EntryCompletion::key_pressed(int key, Qt::KeyboardModifiers modifiers) {
    if (is_modifier_only(key)) {
        return false;
    }
    const std::optional<EntryText> shown = completion_key(key, modifiers);
    if (!shown) {
        completion_.end();
        return false;
    }
    const std::string word = show(entry_text(), *shown);
    // What Tab or Shift+Tab inserts, screen readers read as they read any
    // completion made with Tab (Orca does: the word alone); of what Escape
    // puts back they say nothing, so it is said for them.
    if (key == Qt::Key_Escape && on_restored) {
        on_restored(word);
    }
    return true;
}

// A password is never completed: nothing of it is to be said aloud.
std::optional<EntryText> EntryCompletion::completion_key(int key, Qt::KeyboardModifiers modifiers) {
    constexpr Qt::KeyboardModifiers commands =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((modifiers & commands) != 0 || entry_->echoMode() != QLineEdit::Normal) {
        return std::nullopt;
    }
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) != 0)) {
        return completion_.previous(entry_text());
    }
    if (key == Qt::Key_Tab) {
        return completion_.next(entry_text(), words_);
    }
    if (key == Qt::Key_Escape) {
        return completion_.restore(entry_text());
    }
    return std::nullopt;
}

EntryText EntryCompletion::entry_text() const {
    const QString text = entry_->text();
    const auto cursor =
        static_cast<std::size_t>(text.left(entry_->cursorPosition()).toUtf8().size());
    return {text.toStdString(), cursor};
}

// Only the word is replaced, as typing it would: screen readers are told of
// the word put in, and Ctrl+Z takes it back. Returns the word.
std::string EntryCompletion::show(const EntryText& before, const EntryText& after) {
    const std::size_t from = word_start_before(before.text, before.cursor);
    const auto utf16_length = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size();
    };
    const qsizetype start = utf16_length(std::string_view(before.text).substr(0, from));
    entry_->setSelection(static_cast<int>(start),
                         static_cast<int>(entry_->cursorPosition() - start));
    std::string word = after.text.substr(from, after.cursor - from);
    entry_->insert(QString::fromStdString(word));
    return word;
}
