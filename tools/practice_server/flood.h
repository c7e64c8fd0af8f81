#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace practice {

// The text of a flood: `lines` lines of coloured game text as fast as they
// can go, for measuring how a client keeps up. Every tenth line is a packet,
// and every 25th line is preceded by a prompt, so that all of a client's
// paths are exercised; with `go_ahead`, every tenth line is also followed by
// a telnet GA, as some servers end their prompts. Handed out in chunks so that the server never
// holds the whole flood.
class FloodText {
  public:
    explicit FloodText(std::uint64_t lines, bool go_ahead = false)
        : total_(lines), go_ahead_(go_ahead) {}

    bool done() const { return next_ >= total_; }

    // Whole lines up to about `size` bytes; empty once done.
    std::string next_chunk(std::size_t size);

  private:
    void append_line(std::string& out) const;

    std::uint64_t total_;
    bool go_ahead_;
    std::uint64_t next_ = 0;
};

}  // namespace practice
