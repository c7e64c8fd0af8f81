#include "game/byte_gate.h"

#include <re2/filtered_re2.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// How much a byte of an atom is to be preferred: spaces and letters are in
// nearly every line; punctuation and digits are far fewer.
int rank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte) != 0) {
        return 2;
    }
    return std::isspace(byte) != 0 ? 1 : 0;
}

}  // namespace

ByteGate::ByteGate(std::span<const RE2* const> patterns, const RE2::Options& options) {
    re2::FilteredRE2 filter;
    for (const RE2* pattern : patterns) {
        int id = 0;
        if (filter.Add(pattern->pattern(), options, &id) != RE2::NoError) {
            return;
        }
    }
    std::vector<std::string> atoms;
    filter.Compile(&atoms);
    // The patterns that pass the filter with no atom found: those can match
    // any text.
    std::vector<int> without_atoms;
    filter.AllPotentials({}, &without_atoms);
    if (!without_atoms.empty()) {
        return;
    }
    for (const std::string& atom : atoms) {
        // One byte of each atom: one already chosen, else the first of its
        // fewest in text (a letter in both cases).
        // Atoms are lowercased ASCII or Latin-1; beyond ASCII the case of a
        // byte is not ours to guess, so such an atom keeps the gate open.
        if (atom.empty() || std::any_of(atom.begin(), atom.end(), [](char c) {
                return static_cast<unsigned char>(c) > 127;
            })) {
            return;
        }
        const auto chosen = [this](char c) { return bytes_[static_cast<unsigned char>(c)]; };
        if (std::any_of(atom.begin(), atom.end(), chosen)) {
            continue;
        }
        const auto c = static_cast<unsigned char>(*std::min_element(
            atom.begin(), atom.end(), [](char a, char b) { return rank(a) < rank(b); }));
        bytes_[c] = true;
        bytes_[static_cast<unsigned char>(std::toupper(c))] = true;
    }
    open_ = false;
}

bool ByteGate::may_match(std::string_view text) const {
    return open_ || std::any_of(text.begin(), text.end(),
                                [this](char c) { return bytes_[static_cast<unsigned char>(c)]; });
}
