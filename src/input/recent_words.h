#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of the game's newest lines, for completing what the player
// types: every word of the last `lines_kept` lines, gathered as each line
// arrives, in memory bounded whatever the lines hold.
//
// A word is an ASCII letter followed by letters, digits and "_" (commands
// are ASCII: a word with other characters in it could not be sent), at
// least two characters long; longer than `longest_word` it is no name. A
// line keeps its first words up to `most_bytes_per_line`.
class RecentWords {
  public:
    static constexpr std::size_t lines_kept = 1000;
    static constexpr std::size_t longest_word = 32;  // its length fits in a byte
    static constexpr std::size_t most_bytes_per_line = 1024;
    static constexpr std::size_t most_candidates = 100;

    RecentWords() : lines_(lines_kept) {}

    void add_line(std::string_view text);

    // The words that start with `prefix` in any letter case and are longer
    // than it, each once: capitalised words (players' names) first, then
    // the others, each group newest first; at most `most_candidates`.
    std::vector<std::string> candidates(std::string_view prefix) const;

  private:
    // A line's words, each followed by its length in one byte, so that
    // they are read from the line's end word by word; and the letters its
    // capitalised and its other words start with, a bit for each of a to
    // z, so that most lines are passed over whole.
    struct Line {
        std::string words;
        std::uint32_t name_initials = 0;
        std::uint32_t other_initials = 0;
    };

    // A ring of lines_kept.
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// ASCII letters, digits and "_": what a word is made of.
bool is_word_character(char c);
