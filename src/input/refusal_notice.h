#pragma once

#include <string>
#include <string_view>

// The grey notice, line end included, that follows "*** Send failed ***" and
// says why the command did not go out: the first character of it that is
// not ASCII ("[Only ASCII characters can be sent: é]"), or else the
// system's reason the write failed. A character that draws nothing by
// itself (a no-break space pasted from a web page, a joiner, a combining
// accent) is named by its code point, "U+00A0", so the notice shows it.
std::string refusal_notice(std::string_view typed, std::string_view failure);
