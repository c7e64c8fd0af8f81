#pragma once

#include <string>

// The system's English description of an errno value, or of a name lookup's
// error code (from getaddrinfo). Safe on any thread, and the same whatever
// language the desktop has set: the console shows ASCII, and a translated
// text would arrive as bytes it cannot draw.
std::string error_text(int error);
std::string lookup_error_text(int code);
