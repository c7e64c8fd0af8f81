#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/console/caseless_search.h"
#include "app/console/scrollback.h"
#include "app/console/text_position.h"

// The find bar's text in the console and the match it went to last. Every
// match in sight is highlighted; stepping goes to the next match after or
// before the current one, wrapping around at either end of the text.
class FindState {
  public:
    explicit FindState(const Scrollback& text) : text_(text) {}

    // What is highlighted; none while the text is empty.
    const CaselessSearch* search() const { return search_ ? &*search_ : nullptr; }
    std::optional<TextRange> current_match() const { return current_; }

    // A new text goes to the nearest match ending at or before `reading_end`,
    // or else to the last one.
    std::optional<TextRange> set_text(std::string_view text, TextPosition reading_end);
    // With no current match, the steps start at `start`. No text, no match.
    std::optional<TextRange> next(TextPosition start);
    std::optional<TextRange> previous(TextPosition start);

    // Old lines were dropped: a match in them is current no more.
    void keep_from(std::uint64_t first_line);

  private:
    std::optional<TextRange> last_before(TextPosition before) const;
    TextPosition text_end() const;

    const Scrollback& text_;
    std::optional<CaselessSearch> search_;
    std::optional<TextRange> current_;
};
