/*
 * Splits and normalizes typed text; trim and split_first_word return views into the caller's text,
 * which must outlive them, while lower returns a copy.
 */
#include "practice_server/text_util.h"

namespace practice {

namespace {

constexpr std::string_view blanks = " \t\r\n\v\f";

}  // namespace

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // At least one non-blank exists by now, so this search succeeds.
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change, whatever the locale; other bytes pass through untouched.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::pair<std::string_view, std::string_view> split_first_word(std::string_view text) {
    text = trim(text);
    const auto blank = text.find_first_of(blanks);
    if (blank == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, blank), trim(text.substr(blank))};
}

}  // namespace practice
