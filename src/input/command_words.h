#pragma once

#include <string_view>

// "mip", "mip_enable" and "enable mip" in any letter case, as the whole entry:
// the client answers these itself by sending its MIP identification.
bool is_client_command_word(std::string_view typed);
