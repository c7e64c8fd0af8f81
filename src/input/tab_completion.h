#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/recent_words.h"

// What the command entry holds: its text and the cursor, a byte offset.
struct EntryText {
    std::string text;
    std::size_t cursor = 0;

    bool operator==(const EntryText&) const = default;
};

// Tab completion of the word before the cursor from the game's newest
// words. Tab puts the first candidate in place of the word, Tab again the
// next (round to the first after the last), Shift+Tab the one before, and
// Escape brings back what was typed; any other key keeps what is shown and
// ends the completion. A completion under way ends too when the entry no
// longer holds what it showed (a command sent, a history step, a click):
// the next Tab then completes what the entry holds.
class TabCompletion {
  public:
    // Tab. Nothing when there is nothing to complete (no word before the
    // cursor, no candidate): the key then keeps its usual meaning.
    std::optional<EntryText> next(const EntryText& entry, const RecentWords& words);
    // Shift+Tab; nothing unless a completion is under way.
    std::optional<EntryText> previous(const EntryText& entry);
    // Escape; nothing unless a completion is under way.
    std::optional<EntryText> restore(const EntryText& entry);
    // Any other key.
    void end() { under_way_.reset(); }

  private:
    struct UnderWay {
        EntryText typed;
        std::size_t word_start;
        std::vector<std::string> candidates;
        std::size_t index = 0;
        EntryText shown;
    };

    bool is_under_way(const EntryText& entry) const {
        return under_way_ && under_way_->shown == entry;
    }
    EntryText show(std::size_t index);

    std::optional<UnderWay> under_way_;
};

// Where the word before the cursor starts; the cursor itself when there is none.
std::size_t word_start_before(std::string_view text, std::size_t cursor);
