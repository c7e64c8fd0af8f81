#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/console/characters.h"

// A block's text counted in UTF-16 code units, as screen readers count it,
// and the way between its bytes and its units. The block's text is passed
// in: it is only ever appended to, in whole characters, or cut at its end.
class BlockUnits {
  public:
    // As many as the text's bytes while it is all ASCII.
    std::uint64_t count() const { return count_; }
    void add(std::string_view appended) { count_ += units_in(appended); }
    void add_line_feed() { ++count_; }
    // The text lost `removed` from its end.
    void cut(std::string_view removed) {
        count_ -= units_in(removed);
        marks_.clear();
    }

    // The units before `byte`, a character boundary of `text`.
    std::uint64_t before(std::string_view text, std::size_t byte) const;
    // The start of the character holding unit `units` of `text`.
    std::size_t byte_at(std::string_view text, std::uint64_t units) const;

  private:
    // A character boundary and the units before it.
    struct Mark {
        std::uint32_t byte = 0;
        std::uint32_t units = 0;
    };
    // Past ASCII, units are counted from the nearest mark, one for about
    // every this many bytes.
    static constexpr std::size_t mark_stride = 4096;

    const std::vector<Mark>& marks_of(std::string_view text) const;

    std::uint64_t count_ = 0;
    // Made when first asked for, and only for a text past ASCII.
    mutable std::vector<Mark> marks_;
};
