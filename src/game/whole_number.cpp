/*
 * Turns decimal text into signed 64-bit numbers, giving nothing rather than a wrapped or clipped
 * value. Both parsers read the digits as an unsigned magnitude, then check it against the signed
 * range. Only parse_whole_number trims white space and takes a sign.
 */
#include "game/whole_number.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "game/white_space.h"

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> parse_magnitude(std::string_view digits) {
    if (!all_digits(digits)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits alone can still fail here: 18446744073709551616 is one more than 64 unsigned bits
    // hold.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> parse_whole_number(std::string_view text) {
    text = trim_white_space(text);
    const bool negative = !text.empty() && text.front() == '-';
    // At most one sign is dropped, so "+-5" leaves "-5" and "-" leaves nothing, and the digit
    // check refuses both.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    const std::optional<std::uint64_t> magnitude = parse_magnitude(text);
    if (!magnitude) {
        return std::nullopt;
    }
    // Unsigned, so that largest + 1, the magnitude of the most negative number, can be formed
    // below without overflow.
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) {
        return *magnitude <= largest ? std::optional(static_cast<std::int64_t>(*magnitude))
                                     : std::nullopt;
    }
    // The most negative number has no positive twin, so it is taken apart.
    if (*magnitude == largest + 1) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return *magnitude <= largest ? std::optional(-static_cast<std::int64_t>(*magnitude))
                                 : std::nullopt;
}

std::optional<std::int64_t> parse_digits(std::string_view digits) {
    const std::optional<std::uint64_t> magnitude = parse_magnitude(digits);
    if (!magnitude ||
        *magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*magnitude);
}
