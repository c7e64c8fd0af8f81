/*
 * Turns what the window shows into words for speech, with functions that share no state.
 * spoken_line() does the cleaning and spoken_notice() builds on it to take off a frame. The
 * functions that make phrases from captions, readings and labels copy their input through without
 * cleaning it, and fall back to a plainer phrase when it lacks the expected form.
 */
#include "app/spoken_text.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

constexpr char escape = '\x1b';

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view without_prefix(std::string_view text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) == prefix) {
        text.remove_prefix(prefix.size());
    }
    return text;
}

// The frames of the client's notices: errors and the grey notices.
constexpr std::pair<std::string_view, std::string_view> notice_frames[] = {{"*** ", " ***"},
                                                                           {"[", "]"}};

// What stands between `opening` and `closing`, when the text is framed so.
std::optional<std::string_view> framed(std::string_view text, std::string_view opening,
                                       std::string_view closing) {
    // The length test keeps the two marks from sharing characters: "*** ***" starts with "*** "
    // and ends with " ***", but its 7 characters are fewer than 8, and the length taken below
    // would wrap.
    if (text.size() < opening.size() + closing.size() || !text.starts_with(opening) ||
        !text.ends_with(closing)) {
        return std::nullopt;
    }
    return text.substr(opening.size(), text.size() - opening.size() - closing.size());
}

std::string plural(long long count, std::string_view unit) {
    return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

}  // namespace

std::string spoken_line(std::string_view shown) {
    std::string said;
    said.reserve(shown.size());
    bool blank = true;  // nothing said yet, or a blank last
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == escape && i + 1 < shown.size() && shown[i + 1] == '[') {
            // A colour code, or any other CSI sequence: up to its final byte.
            std::size_t end = i + 2;
            // In ESC "[1;31m" the digits and the semicolon are below 0x40, so the scan stops at
            // "m". A sequence with no final byte takes the rest of the line with it.
            while (end < shown.size() && (static_cast<unsigned char>(shown[end]) < 0x40 ||
                                          static_cast<unsigned char>(shown[end]) > 0x7E)) {
                ++end;
            }
            // The loop's own step then passes the final byte. `blank` stays as it was, so a colour
            // change inside a word does not split it.
            i = end;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Line ends, tabs and an ESC without "[" count as blanks. Bytes from 0x80 up are kept,
        // which leaves UTF-8 characters whole.
        if (byte < 0x20 || byte == 0x7F || c == ' ') {
            // Starting with `blank` true drops leading blanks, and a run adds one space, so at
            // most one is left to remove at the end.
            if (!blank) {
                said += ' ';
                blank = true;
            }
            continue;
        }
        said += c;
        blank = false;
    }
    if (!said.empty() && said.back() == ' ') {
        said.pop_back();
    }
    return said;
}

std::string spoken_notice(std::string_view shown) {
    // Cleaning comes first because a line end after the closing mark would keep the frame from
    // matching.
    std::string said = spoken_line(shown);
    for (const auto& [opening, closing] : notice_frames) {
        if (const std::optional<std::string_view> words = framed(said, opening, closing)) {
            return std::string(*words);
        }
    }
    return said;
}

bool has_words(std::string_view said) {
    for (const char c : said) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return true;
        }
    }
    return false;
}

std::string spoken_reading(std::string_view caption, std::string_view reading) {
    std::string said(caption);
    said += ' ';
    // The first slash splits the reading; without one it follows the caption unchanged.
    const std::size_t slash = reading.find('/');
    if (slash == std::string_view::npos) {
        said += reading;
    } else {
        said += reading.substr(0, slash);
        said += " of ";
        said += reading.substr(slash + 1);
    }
    return said;
}

std::string spoken_bar(std::string_view caption, std::string_view reading, double percent) {
    std::string said = spoken_reading(caption, reading);
    // Converting an infinity or NaN to an integer is undefined, so these are said as 0. Halves
    // round away from zero: 74.5 gives 75.
    const double shown = std::isfinite(percent) ? std::round(percent) : 0.0;
    said += ", " + std::to_string(static_cast<long long>(shown)) + " percent";
    return said;
}

std::string spoken_war(std::string_view status_label, std::string_view duration_label) {
    std::string said = "War: " + std::string(without_prefix(status_label, "Status: "));
    const std::string_view duration = without_prefix(duration_label, "Duration: ");
    const std::size_t colon = duration.find(':');
    if (duration.empty() || colon == std::string_view::npos) {
        return said;
    }
    long long minutes = 0;
    long long seconds = 0;
    for (const char c : duration.substr(0, colon)) {
        if (!is_digit(c)) {
            return said + ", for " + std::string(duration);
        }
        minutes = minutes * 10 + (c - '0');
    }
    for (const char c : duration.substr(colon + 1)) {
        // A second colon ends up here: "1:02:03" is said as it stands, "for 1:02:03".
        if (!is_digit(c)) {
            return said + ", for " + std::string(duration);
        }
        seconds = seconds * 10 + (c - '0');
    }
    said += ", for ";
    // Zero minutes are left out but zero seconds are said: "0:01" gives "1 second", "2:00" gives
    // "2 minutes 0 seconds".
    if (minutes > 0) {
        said += plural(minutes, "minute") + " ";
    }
    return said + plural(seconds, "second");
}

std::string spelled(std::string_view text, std::size_t most) {
    std::string said;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size() && characters < most; ++characters) {
        // One character: a UTF-8 lead byte and its continuation bytes.
        std::size_t length = 1;
        // The first byte is taken whatever it is, so stray continuation bytes cannot stall the
        // loop. `most` counts characters, not bytes.
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        if (!said.empty()) {
            said += ' ';
        }
        said += text[i] == ' ' ? std::string("space") : std::string(text.substr(i, length));
        i += length;
    }
    return said;
}
