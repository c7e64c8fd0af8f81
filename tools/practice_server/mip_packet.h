#pragma once

#include <string>
#include <string_view>

namespace practice {

// One side-channel packet: key:value fields joined by "|", framed by the
// start and end markers, sent on a line of its own.
class MipPacket {
  public:
    static constexpr std::string_view start_marker = "\x1b[999z";
    static constexpr std::string_view end_marker = "\x1b[998z";

    // A value loses any "|" and control characters, which would break the
    // framing or split the field.
    MipPacket& add(std::string_view key, std::string_view value);
    MipPacket& add(std::string_view key, long long value);

    const std::string& body() const { return body_; }
    std::string line() const;

  private:
    std::string body_;
};

}  // namespace practice
