/*
 * Walks the text from one colour sequence to the next, adding the plain text before each under the
 * colour so far, then letting the sequence's parameters set the colour for what follows. The runs
 * are views into the caller's text, which must outlive them.
 */
#include "app/sgr_colouring.h"

#include <re2/re2.h>

#include <optional>

namespace {

// Parameters are compared as text, so "31" is red while "031", "1" and an empty one give nothing.
std::optional<ColourTag> colour_for_parameter(std::string_view param) {
    if (param == "0" || param == "37") {
        return ColourTag::white;
    }
    if (param.size() != 2 || param[0] != '3') {
        return std::nullopt;
    }
    switch (param[1]) {
        case '0':
            return ColourTag::black;
        case '1':
            return ColourTag::red;
        case '2':
            return ColourTag::green;
        case '3':
            return ColourTag::yellow;
        case '4':
            return ColourTag::blue;
        case '5':
            return ColourTag::magenta;
        case '6':
            return ColourTag::cyan;
        default:
            return std::nullopt;
    }
}

// Within one sequence the last recognised parameter wins.
ColourTag apply_parameters(std::string_view params, ColourTag current) {
    // From white, "1;31;44" passes over 1, turns red at 31, passes over 44 and returns red.
    while (true) {
        const auto semicolon = params.find(';');
        if (auto tag = colour_for_parameter(params.substr(0, semicolon))) {
            current = *tag;
        }
        if (semicolon == std::string_view::npos) {
            return current;
        }
        params.remove_prefix(semicolon + 1);
    }
}

void add_piece(std::vector<ColourRun>& runs, ColourTag tag, std::string_view piece) {
    if (!piece.empty()) {
        runs.push_back({tag, piece});
    }
}

}  // namespace

std::vector<ColourRun> split_sgr(std::string_view text) {
    // Compiled once, on the first call. The + wants at least one character, so ESC "[m" stays in
    // the text.
    static const RE2 sgr(R"(\x1b\[([0-9;]+)m)");
    std::vector<ColourRun> runs;
    ColourTag current = ColourTag::white;
    size_t pos = 0;
    re2::StringPiece match[2];
    const re2::StringPiece input(text.data(), text.size());
    while (pos < text.size() && sgr.Match(input, pos, text.size(), RE2::UNANCHORED, match, 2)) {
        // The match points into text, so the difference is an offset: in "ab" ESC "[31mcd" start
        // is 2, and pos moves on to 2 + 5 = 7.
        const auto start = static_cast<size_t>(match[0].data() - text.data());
        add_piece(runs, current, text.substr(pos, start - pos));
        current = apply_parameters(std::string_view(match[1].data(), match[1].size()), current);
        pos = start + match[0].size();
    }
    // With pos at the very end this is an empty piece, which add_piece drops.
    add_piece(runs, current, text.substr(pos));
    return runs;
}
