#pragma once

#include <re2/re2.h>

#include <array>
#include <span>
#include <string_view>

// A pre-check for a list of patterns: bytes one of which is in every text
// that any of them can match. RE2's FilteredRE2 gives the strings (atoms)
// that a match needs; one byte of each atom, in either case, is enough to
// tell the texts that hold none of the atoms, which no pattern matches, by
// a look at each byte instead of a run of the patterns. When a pattern needs
// no atom at all, every text passes.
class ByteGate {
  public:
    ByteGate(std::span<const RE2* const> patterns, const RE2::Options& options);

    // False only when none of the patterns can match the text.
    bool may_match(std::string_view text) const;

  private:
    bool open_ = true;
    std::array<bool, 256> bytes_{};
};
