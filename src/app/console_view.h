#pragma once

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <array>
#include <span>
#include <string_view>

#include "app/colour_tag.h"
#include "app/sgr_colouring.h"

// The game's scrolling console: read-only for the user, appended to at the end
// only. A plain-text document keeps the cost of an append flat however many
// hours of output it holds; nothing is ever removed.
class ConsoleView : public QPlainTextEdit {
  public:
    explicit ConsoleView(QWidget* parent = nullptr);

    // Appends ASCII text runs at the end as one edit. Empty runs add nothing.
    void append_runs(std::span<const ColourRun> runs);
    void append_text(std::string_view text, ColourTag tag);
    void scroll_to_end();

    const QTextCharFormat& format_of(ColourTag tag) const;

  private:
    std::array<QTextCharFormat, 9> formats_;
};
