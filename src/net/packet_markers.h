#pragma once

#include <string_view>

// The markers that frame a MIP packet inside the game's text: the framer
// keeps a packet's line whole, the line handler takes its body out, and the
// console shows a lone marker as the characters it is.
inline constexpr std::string_view packet_start_marker = "\x1b[999z";
inline constexpr std::string_view packet_end_marker = "\x1b[998z";
