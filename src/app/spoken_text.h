#pragma once

#include <string>
#include <string_view>

// The words a screen reader is given for what the window shows, for the
// game speech (GameSpeech) and the review keys (ReviewKeys). Plain text in,
// plain text out; UTF-8.

// A line as the console shows it, as it is said: without colour codes or
// other control characters, runs of blanks made one.
std::string spoken_line(std::string_view shown);

// A notice of the client's as the console shows it, as it is said: its
// words without the frame or the line end ("Send failed" for "*** Send
// failed ***\n", "Press F5 again to reconnect" for "[Press F5 again to
// reconnect]\n").
std::string spoken_notice(std::string_view shown);

// "HP 45 of 60" for the caption "HP" and the reading "45/60".
std::string spoken_reading(std::string_view caption, std::string_view reading);

// Whether a line has anything to say: a letter or a digit (or any character
// beyond ASCII), not only punctuation such as a bare prompt "> " or a rule.
bool has_words(std::string_view said);

// "HP 45 of 60, 75 percent" for the caption "HP", the reading "45/60" and
// the bar at 75 percent (rounded to a whole number).
std::string spoken_bar(std::string_view caption, std::string_view reading, double percent);

// The war panel's two labels as said: "War: Active, for 2 minutes 5
// seconds" from "Status: Active" and "Duration: 2:05"; "War: Peace" when
// the duration is empty.
std::string spoken_war(std::string_view status_label, std::string_view duration_label);

// Spelled out, character by character: "l o o k", a blank as "space"; at
// most `most` characters of the text.
std::string spelled(std::string_view text, std::size_t most = 80);
