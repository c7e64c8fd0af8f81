#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Finds a text in another, ignoring the case of ASCII letters, in time linear
// in the text searched. A filter looks 16 places at a time for the needle's
// first and last characters and only those places are compared in full; it
// hands over to Knuth-Morris-Pratt when it has compared more characters than
// a fixed multiple of the ground it has covered (text made of the needle's
// own repeats).
class CaselessSearch {
  public:
    explicit CaselessSearch(std::string_view needle);

    std::size_t size() const { return needle_.size(); }
    bool empty() const { return needle_.empty(); }

    // Where the first match at or after `from` starts, or npos. An empty
    // needle matches nowhere.
    std::size_t find(std::string_view text, std::size_t from = 0) const;

  private:
    // Whether the needle is at `at`, its first and last characters known to
    // match; counts the characters compared.
    bool matches_at(std::string_view text, std::size_t at, std::size_t& compared) const;
    std::size_t find_by_prefixes(std::string_view text, std::size_t from) const;

    std::string needle_;  // folded to lower case
    // For each prefix of the needle, the longest proper prefix that is also
    // its suffix.
    std::vector<std::size_t> border_;
};
