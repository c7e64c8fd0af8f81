#pragma once

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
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
    // Shows the end; within a batch, once the batch closes.
    void scroll_to_end();

    // Appends made while a batch is open are laid out once, together, when it
    // closes, and the view then shows the end. Nothing is painted in between,
    // so the player sees the same as with appends one by one.
    class Batch {
      public:
        explicit Batch(ConsoleView& view);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        ConsoleView& view_;
        QTextCursor cursor_;
    };

    const QTextCharFormat& format_of(ColourTag tag) const;

  protected:
    // Copies what is selected without the invisible break opportunities that
    // very long words are given.
    QMimeData* createMimeDataFromSelection() const override;

  private:
    QString displayed(std::string_view ascii);

    std::array<QTextCharFormat, 9> formats_;
    // Characters since the last place where a line may wrap.
    int unbroken_ = 0;
    int open_batches_ = 0;
};
