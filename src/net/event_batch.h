#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "net/event.h"

// One event of a batch, seen in place; valid while its batch is neither
// changed nor destroyed.
struct EventView {
    EventKind kind;
    std::string_view text;
};

// Events in stream order, their texts side by side in one string. A chunk of
// the stream becomes one batch, so framing it costs a fixed number of
// allocations however many lines it holds.
class EventBatch {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = EventView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = EventView;

        Iterator() = default;
        Iterator(const EventBatch* batch, std::size_t index) : batch_(batch), index_(index) {}

        EventView operator*() const { return (*batch_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

      private:
        const EventBatch* batch_ = nullptr;
        std::size_t index_ = 0;
    };

    EventBatch() = default;
    // A batch of one event.
    EventBatch(EventKind kind, std::string_view text) { add(kind, text); }

    // Makes room for `events` more events with `text_size` more characters
    // of text in all.
    void reserve(std::size_t text_size, std::size_t events);

    // Adds an event whose text is valid already. Inline: it runs once for
    // every line the game sends.
    void add(EventKind kind, std::string_view text) {
        text_.append(text);
        entries_.push_back({kind, text_.size()});
    }
    // Adds an event whose text is `bytes` decoded (see utf8_text.h).
    void add_utf8(EventKind kind, std::string_view bytes);

    std::size_t size() const { return entries_.size(); }
    // The bytes its events take: their texts and where each ends.
    std::size_t footprint() const { return text_.size() + entries_.size() * sizeof(Entry); }
    bool empty() const { return entries_.empty(); }
    EventView operator[](std::size_t index) const;

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

  private:
    // Where each text ends in text_; it begins where the one before ends.
    // Offsets, not views: they stay right when the text moves.
    struct Entry {
        EventKind kind;
        std::size_t end;
    };

    std::string text_;
    std::vector<Entry> entries_;
};
