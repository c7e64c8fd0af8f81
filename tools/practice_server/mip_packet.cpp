/*
 * Builds a packet field by field in body_ and adds the frame only in line(), which leaves the body
 * unchanged.
 */
#include "practice_server/mip_packet.h"

namespace practice {

namespace {

bool fits_in_field(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f && c != '|';
}

}  // namespace

// Adding "hp" with 60 and then "room" with "a|b" gives "hp:60|room:ab". Only the value is
// filtered, so the key must hold no separator itself.
MipPacket& MipPacket::add(std::string_view key, std::string_view value) {
    if (!body_.empty()) {
        body_ += '|';
    }
    body_.append(key).append(":");
    for (const char c : value) {
        if (fits_in_field(c)) {
            body_ += c;
        }
    }
    return *this;
}

MipPacket& MipPacket::add(std::string_view key, long long value) {
    return add(key, std::to_string(value));
}

std::string MipPacket::line() const {
    std::string line;
    // The 2 is for CR LF.
    line.reserve(start_marker.size() + body_.size() + end_marker.size() + 2);
    line.append(start_marker).append(body_).append(end_marker).append("\r\n");
    return line;
}

}  // namespace practice
