/*
 * Finds http and https addresses by looking for a scheme, running on over address characters and
 * trimming the end. web_address_at() cuts a window around a column, runs find_web_addresses() on
 * it and shifts the offsets found back to the whole line. The functions keep no state, and offsets
 * count bytes, with the end one past the last.
 */
#include "app/console/web_address.h"

#include <algorithm>
#include <array>

namespace {

bool is_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Unreserved and reserved characters of an address, and '%' of its escapes.
bool is_address_char(char c) {
    static constexpr std::string_view others = "-._~:/?#[]@!$&'()*+,;=%";
    return is_alnum(c) || others.find(c) != std::string_view::npos;
}

bool is_trailing_punctuation(char c) {
    static constexpr std::string_view punctuation = ".,;:!?'*";
    return punctuation.find(c) != std::string_view::npos;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool starts_with_caseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char p, char t) { return p == lower(t); });
}

// The length of the scheme and "://" at the start of the text, or 0.
std::size_t scheme_length(std::string_view text) {
    static constexpr std::array<std::string_view, 2> schemes = {"http://", "https://"};
    for (const std::string_view scheme : schemes) {
        if (starts_with_caseless(text, scheme)) {
            return scheme.size();
        }
    }
    return 0;
}

// Leaves out what ends a sentence rather than the address.
std::size_t trimmed_end(std::string_view text, std::size_t host, std::size_t end) {
    const auto count = [&](char c) {
        return std::count(text.begin() + static_cast<std::ptrdiff_t>(host),
                          text.begin() + static_cast<std::ptrdiff_t>(end), c);
    };
    // Closing brackets without a partner between host and end: a path c_(d) counts 0 and keeps its
    // ')', while c) counts 1 and loses it. More openings than closings give a negative count,
    // which drops nothing.
    std::ptrdiff_t unopened_parens = count(')') - count('(');
    std::ptrdiff_t unopened_brackets = count(']') - count('[');
    // At least one character of the host stays, so no address is empty and the caller's scan moves
    // on.
    while (end > host + 1) {
        const char last = text[end - 1];
        if (is_trailing_punctuation(last)) {
            --end;
        } else if (last == ')' && unopened_parens > 0) {
            --unopened_parens;
            --end;
        } else if (last == ']' && unopened_brackets > 0) {
            --unopened_brackets;
            --end;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

std::vector<WebAddress> find_web_addresses(std::string_view text) {
    std::vector<WebAddress> found;
    std::size_t at = 0;
    while (at < text.size()) {
        // A letter or digit right before the scheme makes it the tail of a longer word, which does
        // not count; a bracket or quote before it does no harm.
        const bool word_start = at == 0 || !is_alnum(text[at - 1]);
        const std::size_t scheme = word_start ? scheme_length(text.substr(at)) : 0;
        const std::size_t host = at + scheme;
        // The size is tested before text[host] is read, as a scheme may end the text.
        if (scheme == 0 || host >= text.size() || !(is_alnum(text[host]) || text[host] == '[')) {
            ++at;
            continue;
        }
        std::size_t end = host;
        while (end < text.size() && is_address_char(text[end])) {
            ++end;
        }
        end = trimmed_end(text, host, end);
        found.push_back({at, end});
        at = end;
    }
    return found;
}

std::optional<WebAddress> web_address_at(std::string_view line, std::size_t column,
                                         std::size_t reach) {
    if (column >= line.size()) {
        return std::nullopt;
    }
    // With reach 10 and column 50 the window holds bytes 40 to 60. The test keeps the unsigned
    // subtraction from wrapping near the start of the line.
    const std::size_t from = column > reach ? column - reach : 0;
    const std::size_t to = std::min(line.size(), column + reach + 1);
    for (const WebAddress& found : find_web_addresses(line.substr(from, to - from))) {
        const WebAddress address{from + found.begin, from + found.end};
        if (address.begin > column || address.end <= column) {
            continue;
        }
        // Touching an edge of the window that is not the line's, it may be
        // a piece of something longer, or no address at all.
        if ((address.begin == from && from > 0) || (address.end == to && to < line.size())) {
            return std::nullopt;
        }
        return address;
    }
    return std::nullopt;
}
