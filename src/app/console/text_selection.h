#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/console/scrollback.h"
#include "app/console/text_position.h"

// What the player selects in the console: an anchor where the selection
// started and a head where it ends now, on either side of it. A drag goes by
// the unit its click chose (characters; words for a double click; whole
// lines for a third), and the unit first clicked stays selected whichever
// way the drag goes.
class TextSelection {
  public:
    enum class Unit { character, word, line };

    explicit TextSelection(const Scrollback& text) : text_(text) {}

    // None when nothing is selected or anchor and head meet.
    std::optional<TextRange> range() const;
    // Exactly the characters received, LF between lines.
    std::string text() const;

    void select(TextRange range);
    void select_all();
    void clear() { anchor_.reset(); }

    // A click: selects the unit at the position, where a drag starts from.
    void start(TextPosition at, Unit unit);
    // Shift+click: from the anchor to the position, by characters; false
    // when nothing was selected.
    bool extend_from_anchor(TextPosition at);
    // A drag: from the unit first clicked to the unit at the position.
    void extend_to(TextPosition at);

    // Old lines were dropped: what pointed into them points to the first line.
    void keep_from(std::uint64_t first_line);

  private:
    TextRange unit_at(TextPosition position, Unit unit) const;
    TextPosition text_end() const;

    const Scrollback& text_;
    std::optional<TextPosition> anchor_;
    TextPosition head_;
    Unit unit_ = Unit::character;
    TextRange anchor_unit_;
};
