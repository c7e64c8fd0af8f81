#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace practice {

// One line a client sent, without its line end.
struct InputLine {
    std::string text;
    bool too_long = false;  // the line outgrew the limit; `text` is empty then
};

// Cuts the bytes a client sends into lines. A client may send anything: bytes
// of 128 or more and control characters other than ESC and tab are dropped,
// and a line longer than the limit is discarded up to its end so that one
// client can never make the server hold an unbounded buffer.
class InputLineReader {
  public:
    static constexpr std::size_t max_line = 1024;

    std::vector<InputLine> feed(std::string_view bytes);

  private:
    std::string pending_;
    bool discarding_ = false;
};

}  // namespace practice
