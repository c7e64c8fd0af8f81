/*
 * Splits a byte stream into lines, keeping the unfinished tail in pending_ between calls, so a
 * line may arrive over several reads and one read may hold several lines.
 */
#include "practice_server/input_lines.h"

namespace practice {

namespace {

// A telnet answer such as FF FD 01 leaves nothing behind. CR passes here because drop_trailing_crs
// removes it at the line's end.
bool kept(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 ? byte < 0x7f : (c == '\x1b' || c == '\t' || c == '\r');
}

void drop_trailing_crs(std::string& text) {
    while (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
}

}  // namespace

std::vector<InputLine> InputLineReader::feed(std::string_view bytes) {
    std::vector<InputLine> lines;
    for (const char c : bytes) {
        if (c == '\n') {
            if (discarding_) {
                lines.push_back({{}, true});
            } else {
                drop_trailing_crs(pending_);
                lines.push_back({std::move(pending_), false});
            }
            // A moved-from string has an unspecified value, so it is emptied before the next line.
            pending_.clear();
            discarding_ = false;
        } else if (!discarding_ && kept(c)) {
            pending_.push_back(c);
            // 1024 kept bytes still pass; the next one drops the line, and the rest is skipped
            // until LF reports it as too long.
            if (pending_.size() > max_line) {
                pending_.clear();
                discarding_ = true;
            }
        }
    }
    return lines;
}

}  // namespace practice
