#include "net/stream_framer.h"

#include <algorithm>
#include <cstring>

#include "net/ascii_text.h"
#include "net/utf8_text.h"

namespace {

std::size_t trailing_crs(std::string_view bytes) {
    std::size_t count = 0;
    while (count < bytes.size() && bytes[bytes.size() - 1 - count] == '\r') {
        ++count;
    }
    return count;
}

// How many characters at the end of `text` begin a packet start marker
// without completing it.
std::size_t start_marker_begun_at_end(std::string_view text) {
    for (std::size_t length = std::min(text.size(), packet_start_marker.size() - 1); length > 0;
         --length) {
        if (text.ends_with(packet_start_marker.substr(0, length))) {
            return length;
        }
    }
    return 0;
}

}  // namespace

EventBatch StreamFramer::feed(std::string_view chunk, TimePoint now) {
    EventBatch events;
    telnet_.split(
        chunk,
        [&](std::string_view run) {
            last_text_ = now;
            take_text(run, events);
        },
        [&](TelnetFilter::Command command) { take_command(command, events); });
    if (!held_.empty()) {
        examine_held(events);
    }
    if (held_.size() >= held_limit_) {
        events.add(EventKind::line, held_.view());
        // More of the same text is likely on its way: the block is kept for
        // it, and given back once a line end or prompt empties it.
        forget_held();
    }
    return events;
}

EventBatch StreamFramer::quiet(TimePoint now) {
    EventBatch events;
    if (now - last_text_ >= quiet_spell && quiet_gives_prompt()) {
        give_out_prompt(events);
    }
    return events;
}

std::optional<StreamFramer::TimePoint> StreamFramer::quiet_due() {
    if (!quiet_gives_prompt()) {
        return std::nullopt;
    }
    return last_text_ + quiet_spell;
}

// As hand_over_prompt and give_out_prompt decide, so that the reader never
// waits for a spell whose end gives nothing.
bool StreamFramer::quiet_gives_prompt() {
    const std::string_view text = held_.view();
    return !text.empty() && raw_trailing_crs_ == 0 &&
           packet_start_.find(text) == FirstOccurrence::none &&
           start_marker_begun_at_end(text) < text.size();
}

EventBatch StreamFramer::command_sent() {
    EventBatch events;
    // CRs alone begin the next line where lines end in LF CR; as a prompt
    // they would show nothing and be lost to it.
    if (held_.view().find_first_not_of('\r') != std::string_view::npos) {
        end_prompt(events);
    }
    return events;
}

EventBatch StreamFramer::finish() {
    EventBatch events;
    if (!held_.empty() || !cut_sequence_.empty()) {
        finish_held_line({}, events);
    }
    return events;
}

void StreamFramer::take_text(std::string_view run, EventBatch& events) {
    find_line_ends(run);
    if (!line_ends_.empty()) {
        // The held text and the run hold every text this run can complete;
        // one more event is room for a prompt after the last LF.
        events.reserve(held_.size() + run.size(), line_ends_.size() + 1);
        // Nearly every run is pure ASCII; knowing that once spares each line
        // its own check. In a run that is not, most lines still are: those
        // are copied as they are, without the decoder's room for growth.
        const bool ascii = is_ascii(run);
        finish_held_line(run.substr(0, line_ends_.front()), events);
        std::size_t begin = line_ends_.front() + 1;
        for (auto lf = line_ends_.begin() + 1; lf != line_ends_.end(); ++lf) {
            std::string_view line = run.substr(begin, *lf - begin);
            line.remove_suffix(trailing_crs(line));
            if (ascii || is_ascii(line)) {
                events.add(EventKind::line, line);
            } else {
                events.add_utf8(EventKind::line, line);
            }
            begin = *lf + 1;
        }
        run.remove_prefix(begin);
    }
    hold(run);
}

void StreamFramer::take_command(TelnetFilter::Command command, EventBatch& events) {
    switch (command) {
        case TelnetFilter::Command::prompt_end:
            end_prompt(events);
            break;
        case TelnetFilter::Command::will_echo:
        case TelnetFilter::Command::wont_echo: {
            const bool echoes = command == TelnetFilter::Command::will_echo;
            if (echoes != server_echoes_) {
                server_echoes_ = echoes;
                events.add(echoes ? EventKind::server_echo_on : EventKind::server_echo_off, {});
            }
            break;
        }
    }
}

void StreamFramer::end_prompt(EventBatch& events) {
    if (!held_.empty()) {
        examine_held(events);
        hand_over_prompt(events);
    }
}

void StreamFramer::find_line_ends(std::string_view chunk) {
    line_ends_.clear();
    for (std::size_t lf = chunk.find('\n'); lf != std::string_view::npos;
         lf = chunk.find('\n', lf + 1)) {
        line_ends_.push_back(lf);
    }
}

void StreamFramer::finish_held_line(std::string_view rest_of_line, EventBatch& events) {
    // The CRs that end the line may reach back into the held bytes.
    const std::size_t crs = trailing_crs(rest_of_line);
    const std::size_t removed = crs == rest_of_line.size() ? crs + raw_trailing_crs_ : crs;
    hold(rest_of_line);
    decode_cut_sequence();
    held_.shrink_to(held_.size() - removed);
    events.add(EventKind::line, held_.view());
    clear_held();
}

void StreamFramer::hold(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::size_t crs = trailing_crs(bytes);
    raw_trailing_crs_ = crs == bytes.size() ? raw_trailing_crs_ + crs : crs;
    bytes = finish_cut_sequence(bytes);
    if (bytes.empty()) {
        return;
    }
    std::size_t cut = 0;
    held_.grow_by(copy_utf8(bytes, held_.room_for(bytes.size() * decoded_growth), cut));
    cut_sequence_.assign(bytes.substr(bytes.size() - cut));
}

// Holds the sequence the last chunk was cut in, if these bytes finish it,
// and returns the bytes after it. A sequence that turns out invalid is not
// UTF-8: its bytes are decoded one by one, and these bytes after them.
std::string_view StreamFramer::finish_cut_sequence(std::string_view bytes) {
    if (cut_sequence_.empty()) {
        return bytes;
    }
    const std::size_t had = cut_sequence_.size();
    std::string sequence = cut_sequence_;
    sequence.append(bytes.substr(0, 4 - had));
    const Utf8Sequence found = utf8_sequence(sequence);
    if (found.cut) {
        cut_sequence_ = sequence;
        return {};
    }
    if (found.length == 0) {
        decode_cut_sequence();
        return bytes;
    }
    cut_sequence_.clear();
    std::memcpy(held_.room_for(found.length), sequence.data(), found.length);
    held_.grow_by(found.length);
    return bytes.substr(found.length - had);
}

// Nothing can finish the sequence held: its bytes are not UTF-8.
void StreamFramer::decode_cut_sequence() {
    if (cut_sequence_.empty()) {
        return;
    }
    char* room = held_.room_for(cut_sequence_.size() * decoded_growth);
    held_.grow_by(copy_whole_utf8(cut_sequence_, room));
    cut_sequence_.clear();
}

void StreamFramer::examine_held(EventBatch& events) {
    const std::string_view text = held_.view();
    const bool has_start = packet_start_.find(text) != FirstOccurrence::none;
    const bool has_end = packet_end_.find(text) != FirstOccurrence::none;
    if (has_start && has_end) {
        // Held text with both markers is never taken for a prompt, even when
        // no packet can be carved from it.
        carve_packets(events);
    } else if (!has_start && (text.ends_with("> ") || hp_.find(text) != FirstOccurrence::none)) {
        give_out_prompt(events);
    }
}

void StreamFramer::carve_packets(EventBatch& events) {
    std::string_view rest = held_.view();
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
            events.add(EventKind::prompt, rest.substr(0, start));
        }
        events.add(EventKind::line, rest.substr(start, end - start));
        rest.remove_prefix(end);
        packet_start_.drop_prefix(end);
        packet_end_.drop_prefix(end);
        hp_.drop_prefix(end);
        carved += end;
    }
    if (carved > 0) {
        held_.drop_front(carved);
        // What is left is now held as the decoded text itself, followed by
        // any sequence cut at the end of the chunk.
        raw_trailing_crs_ = cut_sequence_.empty() ? trailing_crs(held_.view()) : 0;
    }
}

void StreamFramer::hand_over_prompt(EventBatch& events) {
    // A packet cut between two reads would go out in two halves, neither
    // of them applied: its text waits for its end marker or a line end.
    if (held_.empty() || packet_start_.find(held_.view()) != FirstOccurrence::none) {
        return;
    }
    give_out_prompt(events);
}

void StreamFramer::give_out_prompt(EventBatch& events) {
    const std::string_view text = held_.view();
    // A start marker cut by the read stays held, or its packet would be lost.
    const std::size_t kept = start_marker_begun_at_end(text);
    if (kept == 0) {
        events.add(EventKind::prompt, text);
        clear_held();
        return;
    }
    const std::size_t given = text.size() - kept;
    if (given == 0) {
        return;
    }
    events.add(EventKind::prompt, text.substr(0, given));
    held_.drop_front(given);
    packet_start_.drop_prefix(given);
    packet_end_.drop_prefix(given);
    hp_.drop_prefix(given);
    raw_trailing_crs_ = 0;
}

void StreamFramer::clear_held() {
    forget_held();
    held_.release_large_block();
}

void StreamFramer::forget_held() {
    held_.clear();
    raw_trailing_crs_ = 0;
    packet_start_.reset();
    packet_end_.reset();
    hp_.reset();
}
