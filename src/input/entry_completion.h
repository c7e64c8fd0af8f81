#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "input/recent_words.h"
#include "input/tab_completion.h"

class QLineEdit;

// Tab, Shift+Tab and Escape in the command entry complete the word before
// the cursor (TabCompletion). When there is nothing to complete, or the
// entry hides a password, the keys keep their usual meaning: Tab and
// Shift+Tab move the focus.
class EntryCompletion : public QObject {
  public:
    EntryCompletion(QLineEdit* entry, const RecentWords& words, QObject* parent);

    // Told the typed word that Escape puts back, for screen readers, which
    // read what Tab and Shift+Tab put in by themselves.
    std::function<void(const std::string& word)> on_restored;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool key_pressed(int key, Qt::KeyboardModifiers modifiers);
    std::optional<EntryText> completion_key(int key, Qt::KeyboardModifiers modifiers);
    EntryText entry_text() const;
    std::string show(const EntryText& before, const EntryText& after);

    QLineEdit* entry_;
    const RecentWords& words_;
    TabCompletion completion_;
};
