#pragma once

#include <cstddef>
#include <string_view>

// Where a fixed piece of text first occurs in a text that grows at its end
// and is cut at its front. Each search resumes where the last one gave up, so
// a held text is searched once in all, not once per chunk that extends it.
class FirstOccurrence {
  public:
    static constexpr std::size_t none = std::string_view::npos;

    explicit FirstOccurrence(std::string_view needle) : needle_(needle) {}

    // Position of the first occurrence in `text`, or none. `text` must be
    // the text of the previous call, possibly extended at its end.
    std::size_t find(std::string_view text);

    // The first `count` characters of the text were removed.
    void drop_prefix(std::size_t count);

    // The text was emptied.
    void reset();

  private:
    std::string_view needle_;
    std::size_t found_ = none;
    std::size_t searched_ = 0;  // no occurrence starts before this position
};
