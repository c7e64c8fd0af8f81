#pragma once

// The framing rules written out as plainly as possible, step by step, with no
// thought for speed: it decodes and searches the whole held text again on
// every chunk. StreamFramer must produce exactly what this produces, for any
// bytes split in any way.

#include <string>
#include <string_view>
#include <vector>

#include "net/event.h"

class ReferenceFramer {
  public:
    std::vector<Event> feed(std::string_view chunk) {
        std::vector<Event> events;
        buffer_ += chunk;
        cut_lines(events);
        if (buffer_.empty()) {
            return events;
        }
        std::string text = decode(buffer_);
        if (contains(text, start_marker) && contains(text, end_marker)) {
            carve_packets(text, events);
        } else if (text.ends_with("> ") || contains(text, "HP:")) {
            events.push_back({EventKind::prompt, text});
            buffer_.clear();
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

    static std::string decode(const std::string& bytes) {
        std::string text;
        text.reserve(bytes.size());
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 128) {
                text += c;
            }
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

    void carve_packets(std::string text, std::vector<Event>& events) {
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
            buffer_ = text;
        }
    }

    std::string buffer_;
};
