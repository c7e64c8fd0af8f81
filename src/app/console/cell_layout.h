#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The console lays each line out in cells, as terminals do: a grapheme
// cluster (what a reader takes for one character: a letter with its
// combining accents, an emoji with its modifier or its zero-width joins)
// fills 0, 1 or 2 cells, after Unicode's East Asian Width, and is never
// split: wrapping, hit-testing, selecting, the marks of finding and painting
// all step through a row cluster by cluster. Widths and cluster breaks come
// from utf8proc, which follows each Unicode version, rather than a table of
// our own. Right-to-left text keeps its logical order: each cluster in its
// cell, left to right.
//
// A cluster that a hostile server makes endless (a letter and a megabyte of
// accents) ends after `most_cluster_bytes`; the marks after it make a
// cluster of one cell, as a mark that follows nothing does.

inline constexpr std::size_t most_cluster_bytes = 64;

struct Cluster {
    std::uint32_t length = 1;  // in bytes
    std::uint32_t cells = 1;   // 0, 1 or 2

    bool operator==(const Cluster&) const = default;
};

// The cluster past ASCII, or of an ASCII byte that a mark may follow.
Cluster cluster_past_ascii(std::string_view text, std::size_t at);

// The cluster that starts at `at`. A control takes a cell of its own (drawn
// as its caret letter), a CR none, a tab one (its room is its tab stop's);
// a byte that starts no valid UTF-8 one (drawn as U+FFFD). Inline for the
// ASCII that nearly every character is: layout steps through every
// character in sight.
inline Cluster cluster_at(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80 && (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0x80)) {
        return {1, c == '\r' ? 0U : 1U};
    }
    return cluster_past_ascii(text, at);
}

// The start of the cluster that holds byte `at`, stepping from `from`, a
// cluster's start at or before it.
std::size_t cluster_start(std::string_view text, std::size_t from, std::size_t at);
