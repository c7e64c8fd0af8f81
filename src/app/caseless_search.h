#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Finds a text in another, ignoring the case of ASCII letters, in time linear
// in the text searched: a Horspool scan, which skips ahead by up to the
// needle's length and is what runs on ordinary text, hands over to
// Knuth-Morris-Pratt when it has compared more characters than a fixed
// multiple of the ground it has covered (text made to defeat its skips).
class CaselessSearch {
  public:
    explicit CaselessSearch(std::string_view needle);

    std::size_t size() const { return needle_.size(); }
    bool empty() const { return needle_.empty(); }

    // Where the first match at or after `from` starts, or npos. An empty
    // needle matches nowhere.
    std::size_t find(std::string_view text, std::size_t from = 0) const;

  private:
    std::size_t find_by_prefixes(std::string_view text, std::size_t from) const;

    std::string needle_;  // folded to lower case
    std::array<std::size_t, 256> skip_{};
    // For each prefix of the needle, the longest proper prefix that is also
    // its suffix.
    std::vector<std::size_t> border_;
};
