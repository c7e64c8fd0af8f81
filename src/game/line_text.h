#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/packet_markers.h"

// The body of the first packet in a line: from the first start marker that
// has a non-empty body before a later end marker, up to the nearest such end
// marker. Points into `line`.
std::optional<std::string_view> first_packet_body(std::string_view line);

// The line with every packet deleted, markers and bodies alike.
std::string without_packets(std::string_view line);

// The clean text that recognisers read: the line without its colour codes
// (ESC "[", digits and ";", "m"; an empty parameter list counts too). It is
// `line` itself when that holds none, and otherwise made in `kept`.
std::string_view without_colour_codes(std::string_view line, std::string& kept);
