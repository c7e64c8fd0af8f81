#include "net/stream_framer.h"

#include "net/ascii_text.h"

namespace {

std::size_t trailing_crs(std::string_view bytes) {
    std::size_t count = 0;
    while (count < bytes.size() && bytes[bytes.size() - 1 - count] == '\r') {
        ++count;
    }
    return count;
}

// A complete line that lies wholly in one chunk.
Event line_event(std::string_view bytes) {
    bytes.remove_suffix(trailing_crs(bytes));
    Event event{EventKind::line, {}};
    append_ascii(event.text, bytes);
    return event;
}

}  // namespace

std::vector<Event> StreamFramer::feed(std::string_view chunk) {
    std::vector<Event> events;
    std::size_t lf = chunk.find('\n');
    if (lf != std::string_view::npos) {
        finish_held_line(chunk.substr(0, lf), events);
        chunk.remove_prefix(lf + 1);
        while ((lf = chunk.find('\n')) != std::string_view::npos) {
            events.push_back(line_event(chunk.substr(0, lf)));
            chunk.remove_prefix(lf + 1);
        }
    }
    hold(chunk);
    if (!text_.empty()) {
        examine_held(events);
    }
    return events;
}

void StreamFramer::finish_held_line(std::string_view rest_of_line, std::vector<Event>& events) {
    // The CRs that end the line may reach back into the held bytes.
    const std::size_t crs = trailing_crs(rest_of_line);
    const std::size_t removed = crs == rest_of_line.size() ? crs + raw_trailing_crs_ : crs;
    append_ascii(text_, rest_of_line);
    text_.resize(text_.size() - removed);
    events.push_back({EventKind::line, std::move(text_)});
    clear_held();
}

void StreamFramer::hold(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::size_t crs = trailing_crs(bytes);
    raw_trailing_crs_ = crs == bytes.size() ? raw_trailing_crs_ + crs : crs;
    append_ascii(text_, bytes);
}

void StreamFramer::examine_held(std::vector<Event>& events) {
    const bool has_start = packet_start_.find(text_) != FirstOccurrence::none;
    const bool has_end = packet_end_.find(text_) != FirstOccurrence::none;
    if (has_start && has_end) {
        // Held text with both markers is never taken for a prompt, even when
        // no packet can be carved from it.
        carve_packets(events);
    } else if (text_.ends_with("> ") || hp_.find(text_) != FirstOccurrence::none) {
        emit_held_as_prompt(events);
    }
}

void StreamFramer::carve_packets(std::vector<Event>& events) {
    std::string_view rest = text_;
    std::size_t carved = 0;
    for (;;) {
        const std::size_t start = packet_start_.find(rest);
        const std::size_t end_marker = packet_end_.find(rest);
        if (start == FirstOccurrence::none || end_marker == FirstOccurrence::none) {
            break;
        }
        const std::size_t end = end_marker + packet_end_marker.size();
        // An end marker before the first start marker stops the carving
        // until a line end clears the held text.
        if (end <= start) {
            break;
        }
        if (start > 0) {
            events.push_back({EventKind::prompt, std::string(rest.substr(0, start))});
        }
        events.push_back({EventKind::line, std::string(rest.substr(start, end - start))});
        rest.remove_prefix(end);
        packet_start_.drop_prefix(end);
        packet_end_.drop_prefix(end);
        hp_.drop_prefix(end);
        carved += end;
    }
    if (carved > 0) {
        text_.erase(0, carved);
        // What is left is now held as the decoded text itself.
        raw_trailing_crs_ = trailing_crs(text_);
    }
}

void StreamFramer::emit_held_as_prompt(std::vector<Event>& events) {
    events.push_back({EventKind::prompt, std::move(text_)});
    clear_held();
}

void StreamFramer::clear_held() {
    text_.clear();
    raw_trailing_crs_ = 0;
    packet_start_.reset();
    packet_end_.reset();
    hp_.reset();
}
