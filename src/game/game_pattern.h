#pragma once

#include <re2/re2.h>

#include <string_view>

// The game's text is ASCII. Latin-1 matching takes it byte by byte, so even
// a stray byte above 127 is one character and never an invalid sequence.
inline RE2::Options game_pattern_options() {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    return options;
}

inline re2::StringPiece as_piece(std::string_view text) {
    return {text.data(), text.size()};
}

inline std::string_view as_view(re2::StringPiece piece) {
    return {piece.data(), piece.size()};
}
