#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/console/caseless_search.h"
#include "app/console/scrollback.h"
#include "app/console/text_position.h"

// Finding text in the console, ignoring case. Lines are searched in place,
// block by block, so a search costs the length of the text it passes over.
// The needle holds no LF: matches never cross a line end.

// The first match that starts at or after `from`.
std::optional<TextRange> find_next(const Scrollback& text, const CaselessSearch& needle,
                                   TextPosition from);

// The last match that ends at or before `before`, matches taken one after
// the other from the start of a block as find_next steps through them.
std::optional<TextRange> find_previous(const Scrollback& text, const CaselessSearch& needle,
                                       TextPosition before);

// The columns where matches begin and end in one line, left to right and
// not overlapping: what is highlighted on screen.
std::vector<std::pair<std::size_t, std::size_t>> matches_in_line(std::string_view line,
                                                                 const CaselessSearch& needle);
