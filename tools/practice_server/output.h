#pragma once

#include <string>
#include <string_view>

#include "practice_server/ansi.h"

namespace practice {

// Collects what the server sends back for one input: whole lines ending in
// CR LF, as the game writes them.
class Output {
  public:
    void line(std::string_view text = {}) { text_.append(text).append("\r\n"); }
    void line(std::string_view colour, std::string_view text) { line(ansi::paint(colour, text)); }
    void raw(std::string_view text) { text_.append(text); }

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

}  // namespace practice
