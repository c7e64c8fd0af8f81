#pragma once

#include <string_view>

// What the client writes to switch the server's MIP packets on: the client's
// identification, then the enabling command, as two separate writes.
inline constexpr std::string_view mip_identification = "\x1b[997mMIP_CLIENT\x1b[996m\r\n";
inline constexpr std::string_view mip_enable_command = "mip_enable\r\n";
