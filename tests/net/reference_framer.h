#pragma once

// The framing rules written out as plainly as possible, step by step, with no
// thought for speed: it decodes and searches the whole held text again on
// every chunk, and reads telnet commands by looking at the bytes of the one
// pending so far. StreamFramer must produce exactly what this produces, for
// any bytes split in any way and any times between them. Which sequences are
// valid UTF-8 is utf8_sequence's to say, and what another byte stands for
// copy_windows_1252's, each tested on its own.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/event.h"
#include "net/utf8_text.h"
#include "net/windows_1252.h"

class ReferenceFramer {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit ReferenceFramer(std::size_t held_limit = std::size_t{1} << 20)
        : held_limit_(held_limit) {}

    std::vector<Event> feed(std::string_view chunk, TimePoint now = {}) {
        std::vector<Event> events;
        for (const char c : chunk) {
            if (command_.empty() && c != iac) {
                take_data(c, now);
                continue;
            }
            command_ += c;
            take_command(events, now);
        }
        cut_lines(events);
        examine(events);
        std::string cut;
        const std::string text = decode(buffer_, &cut);
        if (text.size() >= held_limit_) {
            events.push_back({EventKind::line, text});
            buffer_ = cut;
        }
        return events;
    }

    std::vector<Event> quiet(TimePoint now) {
        std::vector<Event> events;
        if (!buffer_.empty() && !buffer_.ends_with('\r') &&
            now - last_text_ >= std::chrono::milliseconds(200)) {
            hand_over(events);
        }
        return events;
    }

    // The earliest time quiet() gives anything, if it ever does before more
    // text comes.
    std::optional<TimePoint> quiet_due() const {
        ReferenceFramer later = *this;
        const TimePoint due = last_text_ + std::chrono::milliseconds(200);
        if (later.quiet(due).empty()) {
            return std::nullopt;
        }
        return due;
    }

    // The player sent a command: as at the end of a prompt (GA), unless all
    // the held text (but a sequence cut at its end) is CRs.
    std::vector<Event> command_sent() {
        std::vector<Event> events;
        std::string cut;
        if (decode(buffer_, &cut).find_first_not_of('\r') != std::string::npos) {
            cut_lines(events);
            examine(events);
            hand_over(events);
        }
        return events;
    }

    std::vector<Event> finish() {
        std::vector<Event> events;
        if (!decode(buffer_).empty()) {
            buffer_ += '\n';
            cut_lines(events);
        }
        return events;
    }

  private:
    static constexpr char iac = '\xff';
    static constexpr std::string_view start_marker = "\x1b[999z";
    static constexpr std::string_view end_marker = "\x1b[998z";
    static constexpr std::size_t marker_length = 6;

    static bool contains(const std::string& text, std::string_view what) {
        return text.find(what) != std::string::npos;
    }

    // The bytes decoded, sequence by sequence: valid UTF-8 as it is, any
    // other byte as its Windows-1252 character. When `cut` is asked for, a
    // sequence the bytes end in, which the next bytes may finish, is left
    // out and its bytes go there; otherwise they are not UTF-8.
    static std::string decode(const std::string& bytes, std::string* cut = nullptr) {
        std::string text;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const Utf8Sequence sequence = utf8_sequence(std::string_view(bytes).substr(at));
            if (sequence.cut && cut != nullptr) {
                *cut = bytes.substr(at);
                break;
            }
            if (sequence.length == 0) {
                std::array<char, windows_1252_longest> character{};
                text.append(
                    character.data(),
                    copy_windows_1252(static_cast<unsigned char>(bytes[at]), character.data()));
                ++at;
                continue;
            }
            text += bytes.substr(at, sequence.length);
            at += sequence.length;
        }
        return text;
    }

    void take_data(char c, TimePoint now) {
        buffer_ += c;
        last_text_ = now;
    }

    // The command read so far, which starts with IAC; acts on it once it is
    // whole.
    void take_command(std::vector<Event>& events, TimePoint now) {
        if (command_.size() < 2) {
            return;
        }
        const auto second = static_cast<unsigned char>(command_[1]);
        if (second == 255) {
            command_.clear();
            take_data(iac, now);
        } else if (second >= 251 && second <= 254) {
            if (command_.size() == 3) {
                if (command_ == "\xff\xfb\x01") {
                    set_echo(true, events);
                } else if (command_ == "\xff\xfc\x01") {
                    set_echo(false, events);
                }
                command_.clear();
            }
        } else if (second == 250) {
            if (subnegotiation_ended()) {
                command_.clear();
            }
        } else {
            command_.clear();
            if (second == 249 || second == 239) {
                cut_lines(events);
                examine(events);
                hand_over(events);
            }
        }
    }

    // IAC SB, then pairs of IAC and any byte and single other bytes, until
    // IAC SE.
    bool subnegotiation_ended() const {
        for (std::size_t i = 2; i < command_.size(); ++i) {
            if (command_[i] == iac && i + 1 < command_.size()) {
                if (command_[i + 1] == '\xf0') {
                    return true;
                }
                ++i;
            }
        }
        return false;
    }

    void set_echo(bool on, std::vector<Event>& events) {
        cut_lines(events);
        if (on != echo_) {
            echo_ = on;
            events.push_back({on ? EventKind::server_echo_on : EventKind::server_echo_off, ""});
        }
    }

    void cut_lines(std::vector<Event>& events) {
        while (contains(buffer_, "\n")) {
            const std::size_t lf = buffer_.find('\n');
            std::string line = buffer_.substr(0, lf);
            while (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            events.push_back({EventKind::line, decode(line)});
            buffer_ = buffer_.substr(lf + 1);
        }
    }

    void examine(std::vector<Event>& events) {
        if (buffer_.empty()) {
            return;
        }
        std::string cut;
        const std::string text = decode(buffer_, &cut);
        const bool has_start = contains(text, start_marker);
        if (has_start && contains(text, end_marker)) {
            carve_packets(text, cut, events);
        } else if (!has_start && (text.ends_with("> ") || contains(text, "HP:"))) {
            give_out_prompt(text, cut, events);
        }
    }

    // The text as a prompt; the first characters of a start marker at its
    // end stay held, and so does a UTF-8 sequence cut after it.
    void give_out_prompt(const std::string& text, const std::string& cut,
                         std::vector<Event>& events) {
        std::size_t kept = 0;
        for (std::size_t length = 1; length < marker_length && length <= text.size(); ++length) {
            if (text.substr(text.size() - length) == start_marker.substr(0, length)) {
                kept = length;
            }
        }
        if (kept < text.size()) {
            events.push_back({EventKind::prompt, text.substr(0, text.size() - kept)});
            buffer_ = text.substr(text.size() - kept) + cut;
        }
    }

    void carve_packets(std::string text, const std::string& cut, std::vector<Event>& events) {
        while (contains(text, start_marker) && contains(text, end_marker)) {
            const std::size_t start = text.find(start_marker);
            const std::size_t end = text.find(end_marker) + marker_length;
            if (end <= start) {
                break;
            }
            if (start > 0) {
                events.push_back({EventKind::prompt, text.substr(0, start)});
            }
            events.push_back({EventKind::line, text.substr(start, end - start)});
            text = text.substr(end);
            buffer_ = text + cut;
        }
    }

    void hand_over(std::vector<Event>& events) {
        std::string cut;
        const std::string text = decode(buffer_, &cut);
        if (!text.empty() && !contains(text, start_marker)) {
            give_out_prompt(text, cut, events);
        }
    }

    std::size_t held_limit_;
    std::string buffer_;
    std::string command_;
    bool echo_ = false;
    TimePoint last_text_{};
};
