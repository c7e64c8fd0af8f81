#pragma once

#include <string>

// "Tressil MUD - {host}:{port} - {contact}"
std::string window_title(const std::string& host, int port, const std::string& contact);
