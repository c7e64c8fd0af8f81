#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/console/scrollback.h"
#include "app/console/text_position.h"

// The stretch of the console's newest text that screen readers see, with
// offsets in UTF-16 code units from its start.
//
// Qt's AT-SPI bridge puts the whole text of every change in its D-Bus
// signal, so no change may be large: the window holds at most `most_units`
// and starts at a line start wherever that fits, and a batch of appends
// inserts at most `most_inserted` of its newest text (a larger batch empties
// the window first). What leaves the window, as it slides or as the
// scrollback drops old lines, is removed at offset 0, once per batch and
// before the insertion. The window keeps a copy of its text: dropped lines
// are gone from the scrollback by the time their removal is told.
//
// The notice that stands for dropped lines stays outside the window: its
// text changes with every drop, where the window only loses its start and
// gains an end.
//
// Most players run no screen reader: the window holds its text only while
// someone listens (or asks), and otherwise keeps no more than where the
// text ended at the last batch, so that a window held later starts there
// and what came since is told as inserted.
class AccessibleTextWindow {
  public:
    // What screen readers must be told, in this order: `removed` left from
    // offset 0, then `inserted` came at `inserted_at`. Either may be empty.
    struct Change {
        std::string removed;
        std::uint64_t inserted_at = 0;
        std::string inserted;
    };

    AccessibleTextWindow(const Scrollback& text, std::uint64_t most_units,
                         std::uint64_t most_inserted);

    // Builds the window over the newest text up to where it last ended,
    // unless it is held already. Nothing is told: a screen reader that
    // starts listening reads the text afresh.
    void hold();
    // Lets the copy go and moves the (empty) window to the text's end:
    // batches nobody hears cost nothing more.
    void release();
    bool held() const { return held_; }
    // What the copy of the window's text keeps on the heap.
    std::size_t held_bytes() const;

    // Moves the window's end to the text's end after appends; while held.
    Change follow();

    std::uint64_t unit_size() const { return units_; }
    TextPosition start() const { return start_; }
    TextPosition end() const { return end_; }

    // A position outside the window counts as the window's nearer end.
    std::uint64_t offset_of(TextPosition position) const;
    TextPosition position_at(std::uint64_t offset) const;
    std::string text_between(std::uint64_t from, std::uint64_t to) const;

  private:
    // A position and the units before it in the text held.
    struct Place {
        TextPosition position;
        std::uint64_t units = 0;
    };

    Place place_of(TextPosition position) const;
    TextPosition first_held() const;
    std::uint64_t units_between(TextPosition from, TextPosition to) const;
    Place first_start_within(Place lower, Place end, std::uint64_t most) const;
    std::string take_front(std::uint64_t units);

    const Scrollback& text_;
    std::uint64_t most_units_;
    std::uint64_t most_inserted_;
    TextPosition start_;
    TextPosition end_;
    // The window's text is `copy_` from `copy_start_` on; its front is cut
    // off only once it is most of the string.
    std::string copy_;
    std::size_t copy_start_ = 0;
    std::uint64_t units_ = 0;
    bool held_ = false;
};
