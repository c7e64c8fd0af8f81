#pragma once

// The framing rules written out as plainly as possible, step by step, with no
// thought for speed: it decodes and searches the whole held text again on
// every chunk. StreamFramer must produce exactly what this produces, for any
// bytes split in any way. Which sequences are valid UTF-8 is utf8_sequence's
// to say, tested on its own.

#include <string>
#include <string_view>
#include <vector>

#include "net/event.h"
#include "net/utf8_text.h"

class ReferenceFramer {
  public:
    std::vector<Event> feed(std::string_view chunk) {
        std::vector<Event> events;
        buffer_ += chunk;
        cut_lines(events);
        if (buffer_.empty()) {
            return events;
        }
        std::string cut;
        std::string text = decode(buffer_, &cut);
        if (contains(text, start_marker) && contains(text, end_marker)) {
            carve_packets(text, cut, events);
        } else if (text.ends_with("> ") || contains(text, "HP:")) {
            events.push_back({EventKind::prompt, text});
            buffer_ = cut;
        }
        return events;
    }

  private:
    static constexpr std::string_view start_marker = "\x1b[999z";
    static constexpr std::string_view end_marker = "\x1b[998z";
    static constexpr std::size_t marker_length = 6;

    static bool contains(const std::string& text, std::string_view what) {
        return text.find(what) != std::string::npos;
    }

    // The valid UTF-8 of the bytes, byte by byte; a sequence the bytes end
    // in, which the next chunk may finish, is left out and its bytes go to
    // `cut` when asked for.
    static std::string decode(const std::string& bytes, std::string* cut = nullptr) {
        std::string text;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const Utf8Sequence sequence = utf8_sequence(std::string_view(bytes).substr(at));
            if (sequence.cut) {
                if (cut != nullptr) {
                    *cut = bytes.substr(at);
                }
                break;
            }
            text += bytes.substr(at, sequence.length);
            at += sequence.length == 0 ? 1 : sequence.length;
        }
        return text;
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

    std::string buffer_;
};
