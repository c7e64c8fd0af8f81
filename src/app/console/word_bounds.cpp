#include "app/console/word_bounds.h"

#include "app/console/cell_layout.h"

namespace {

enum class CharClass { word, blank, other };

// Every byte of a character past ASCII counts as a letter, so a word of
// accented letters is one word and a bound never falls inside a character.
CharClass class_of(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || byte == '_' || byte >= 0x80) {
        return CharClass::word;
    }
    return byte == ' ' || byte == '\t' ? CharClass::blank : CharClass::other;
}

}  // namespace

std::pair<std::size_t, std::size_t> word_bounds(std::string_view line, std::size_t column) {
    if (column >= line.size()) {
        return {line.size(), line.size()};
    }
    const CharClass kind = class_of(line[column]);
    if (kind == CharClass::other) {
        // The one character there, with the marks that join it.
        return {column, column + cluster_at(line, column).length};
    }
    std::size_t begin = column;
    while (begin > 0 && class_of(line[begin - 1]) == kind) {
        --begin;
    }
    std::size_t end = column + 1;
    while (end < line.size() && class_of(line[end]) == kind) {
        ++end;
    }
    return {begin, end};
}
