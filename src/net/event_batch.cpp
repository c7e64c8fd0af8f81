/*
 * Appends event texts to one shared string and cuts each back out by its end offset.
 */
#include "net/event_batch.h"

#include "net/utf8_text.h"

void EventBatch::reserve(std::size_t text_size, std::size_t events) {
    text_.reserve(text_.size() + text_size);
    entries_.reserve(entries_.size() + events);
}

void EventBatch::add_utf8(EventKind kind, std::string_view bytes) {
    const std::size_t begin = text_.size();
    // Room for the longest decoding comes first; the second resize trims it to what was written.
    text_.resize(begin + bytes.size() * decoded_growth);
    text_.resize(begin + copy_whole_utf8(bytes, text_.data() + begin));
    entries_.push_back({kind, text_.size()});
}

EventView EventBatch::operator[](std::size_t index) const {
    // With ends 2 and 5, event 1 starts at 2 and has 3 characters; `index` must be below size().
    const std::size_t begin = index == 0 ? 0 : entries_[index - 1].end;
    const Entry& entry = entries_[index];
    return {entry.kind, std::string_view(text_).substr(begin, entry.end - begin)};
}
