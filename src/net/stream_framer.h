#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "net/event_batch.h"
#include "net/first_occurrence.h"
#include "net/held_text.h"

// Cuts the bytes one connection receives into "line" and "prompt" events.
//
// Lines end at LF, with all their trailing CRs removed; text after the last
// LF is held until a later chunk completes it, unless it holds whole packets
// (carved out as lines, the text before each as a prompt) or looks like a
// prompt (ends with "> " or holds "HP:"). Text is UTF-8: bytes of 128 and
// above that are not part of a valid sequence are dropped, and a sequence
// cut between two chunks is kept whole.
//
// The held text is kept decoded, and what is known about it (where its first
// packet markers and "HP:" are) is kept between chunks, so a long text
// without LF costs time in proportion to its length, not its square.
class StreamFramer {
  public:
    // Takes the next chunk of the stream and returns the events it
    // completes, in stream order.
    EventBatch feed(std::string_view chunk);

  private:
    void find_line_ends(std::string_view chunk);
    void finish_held_line(std::string_view rest_of_line, EventBatch& events);
    void hold(std::string_view bytes);
    std::string_view finish_cut_sequence(std::string_view bytes);
    void examine_held(EventBatch& events);
    void carve_packets(EventBatch& events);
    void clear_held();

    static constexpr std::string_view packet_start_marker = "\x1b[999z";
    static constexpr std::string_view packet_end_marker = "\x1b[998z";

    // The held bytes, decoded.
    HeldText held_;
    // CR bytes at the very end of the held bytes as received. They differ
    // from the CRs that end the held text when a dropped byte follows a CR,
    // and only CRs that really end a line are removed from it.
    std::size_t raw_trailing_crs_ = 0;
    // The start of a UTF-8 sequence that the last chunk ended in (at most
    // three bytes); it is finished by the next bytes, or dropped by a line end.
    std::string cut_sequence_;
    FirstOccurrence packet_start_{packet_start_marker};
    FirstOccurrence packet_end_{packet_end_marker};
    FirstOccurrence hp_{"HP:"};
    // Where the LFs of the chunk being fed are; found before any event is
    // made, so that its batch is allocated once, at its final size.
    std::vector<std::size_t> line_ends_;
};
