#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/event_batch.h"
#include "net/first_occurrence.h"
#include "net/held_text.h"
#include "net/packet_markers.h"
#include "net/telnet_filter.h"

// Cuts the bytes one connection receives into "line" and "prompt" events.
//
// Telnet commands are taken out first (TelnetFilter); GA and EOR end a
// prompt, and the server's WILL ECHO and WONT ECHO become events of their
// own, in order with the text, when they change whether the server echoes.
//
// Lines end at LF, with all their trailing CRs removed; text after the last
// LF is held until a later chunk completes it, unless it holds whole packets
// (carved out as lines, the text before each as a prompt) or looks like a
// prompt (ends with "> " or holds "HP:"). Held text that stays unchanged for
// a quiet spell is a prompt too: a login question ends without either sign.
// So is held text when the player sends a command: the server sent it before
// the command, and its reply must not be taken for the rest of it.
// Held text that holds a packet start marker is never a prompt, and one that
// ends in the first characters of a start marker keeps them: its packet is
// still coming. Held text that reaches the held limit is a line. Text is
// UTF-8, a byte that is not part of a valid sequence its Windows-1252
// character (utf8_text.h); a sequence cut between two chunks is kept whole.
//
// The held text is kept decoded, and what is known about it (where its first
// packet markers and "HP:" are) is kept between chunks, so a long text
// without LF costs time in proportion to its length, not its square.
class StreamFramer {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Long enough that a server's text cut between two sends is not taken
    // apart, short enough that a question shows before the player wonders.
    static constexpr std::chrono::milliseconds quiet_spell{200};
    static constexpr std::size_t default_held_limit = std::size_t{1} << 20;

    explicit StreamFramer(std::size_t held_limit = default_held_limit) : held_limit_(held_limit) {}

    // Takes the next chunk of the stream, received at `now`, and returns the
    // events it completes, in stream order.
    EventBatch feed(std::string_view chunk, TimePoint now = {});

    // The held text as a prompt when no text has come since `quiet_spell`
    // before `now`, unless a packet in it is unfinished or it ends in CR
    // (whose LF is likely on its way).
    EventBatch quiet(TimePoint now);
    // When quiet() will give the held text out if nothing comes before;
    // none while it never would.
    std::optional<TimePoint> quiet_due();

    // A command has been sent: the held text goes out as a prompt, as at GA,
    // so that what comes next starts afresh; CRs alone stay held.
    EventBatch command_sent();
    bool holding() const { return !held_.empty(); }

    // The held text as a last line: the stream has ended.
    EventBatch finish();

  private:
    void take_text(std::string_view run, EventBatch& events);
    void take_command(TelnetFilter::Command command, EventBatch& events);
    // The server marked the end of a prompt (or the player answered it).
    void end_prompt(EventBatch& events);
    // Whether quiet() gives anything out once the spell has passed.
    bool quiet_gives_prompt();
    void find_line_ends(std::string_view chunk);
    void finish_held_line(std::string_view rest_of_line, EventBatch& events);
    void hold(std::string_view bytes);
    std::string_view finish_cut_sequence(std::string_view bytes);
    void decode_cut_sequence();
    void examine_held(EventBatch& events);
    void carve_packets(EventBatch& events);
    // Hands the held text out as a prompt, unless it holds a start marker.
    void hand_over_prompt(EventBatch& events);
    // The held text as a prompt, but for a start marker begun at its end.
    void give_out_prompt(EventBatch& events);
    void clear_held();
    // Empties the held text but keeps its block.
    void forget_held();

    std::size_t held_limit_;
    TelnetFilter telnet_;
    bool server_echoes_ = false;
    // When the last byte that is not part of a telnet command arrived.
    TimePoint last_text_{};
    // The held bytes, decoded.
    HeldText held_;
    // CR bytes at the very end of the held bytes as received. They differ
    // from the CRs that end the held text when a dropped byte (one Windows-1252
    // leaves unassigned) follows a CR,
    // and only CRs that really end a line are removed from it.
    std::size_t raw_trailing_crs_ = 0;
    // The start of a UTF-8 sequence that the last chunk ended in (at most
    // three bytes); it is finished by the next bytes, or decoded byte by byte
    // when they or a line end show it is not UTF-8.
    std::string cut_sequence_;
    FirstOccurrence packet_start_{packet_start_marker};
    FirstOccurrence packet_end_{packet_end_marker};
    FirstOccurrence hp_{"HP:"};
    // Where the LFs of the run being taken are; found before any event is
    // made, so that the batch grows once per run.
    std::vector<std::size_t> line_ends_;
};
