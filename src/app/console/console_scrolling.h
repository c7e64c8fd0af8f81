#pragma once

#include <cstdint>

#include "app/console/console_panes.h"
#include "app/console/split_scrollback.h"
#include "app/console/text_position.h"

class ConsoleScrollBar;
class QAbstractScrollArea;

// Moves the console's split scroll-back and shows where it went: the scroll
// bar's place and the viewport. The player's moves of the bar open the
// split at the line it shows, or follow the end from its bottom.
class ConsoleScrolling {
  public:
    ConsoleScrolling(QAbstractScrollArea& area, ConsoleScrollBar& bar, SplitScrollback& split,
                     const ConsolePanes& panes, const ConsoleRows& rows)
        : area_(area), bar_(bar), split_(split), panes_(panes), rows_(rows) {}

    // Puts the bar where the split is, as text arrives or the layout changes.
    void update_bar();
    // The bar's value changed; moves of its own making are left alone.
    void bar_moved();

    void follow_end();
    void scroll_by_rows(std::int64_t rows);
    void scroll_by_pages(std::int64_t pages);
    void scroll_to_top();
    void show_position(TextPosition position);

  private:
    void show_scrolled();

    QAbstractScrollArea& area_;
    ConsoleScrollBar& bar_;
    SplitScrollback& split_;
    const ConsolePanes& panes_;
    const ConsoleRows& rows_;
};
