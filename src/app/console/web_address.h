#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Where a web address sits in a line of text, in bytes.
struct WebAddress {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const WebAddress&) const = default;
};

// Every http:// and https:// address in the text, in order: the scheme at
// the start of a word, any case, then a host that starts with a letter, a
// digit or '[', and the characters an address may hold up to the first one
// it may not. Trailing sentence punctuation, and closing brackets that
// nothing in the address opened, are left out. One pass over the text: a
// line of any length costs its length.
std::vector<WebAddress> find_web_addresses(std::string_view text);

// The address that covers the byte at `column`, looking no further than
// `reach` bytes either side of it: finding one under the mouse costs the
// same on a line of megabytes. An address longer than that is none.
std::optional<WebAddress> web_address_at(std::string_view line, std::size_t column,
                                         std::size_t reach = 4096);
