/*
 * Checks BlockUnits, which converts between byte offsets and UTF-16 unit counts, against a plain
 * list of known boundaries. GrowingText appends random characters, notes the byte and unit totals
 * after each, and gives BlockUnits the same bytes. The text, the list and the units have to change
 * together, or the comparisons mean nothing. The test queries between growing and cutting, so
 * marks made for an earlier length are put to use again.
 */
#include "app/console/block_units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A text past ASCII with every character boundary and the units before it.
class GrowingText {
  public:
    void add_random(std::mt19937& random, std::size_t characters) {
        struct Piece {
            std::string_view bytes;
            std::uint64_t units;
        };
        static constexpr Piece pieces[] = {
            {"a", 1}, {"\xc3\xa9", 1}, {"\xe2\x82\xac", 1}, {"\xf0\x9f\x98\x80", 2}, {"\n", 1}};
        std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
        const std::size_t start = text.size();
        for (std::size_t i = 0; i < characters; ++i) {
            const Piece& piece = pieces[pick(random)];
            text += piece.bytes;
            // Totals run on from the last boundary: "a" gives {1, 1}, and a four-byte character
            // after it gives {5, 3}.
            boundaries.push_back({text.size(), boundaries.back().units + piece.units});
        }
        units.add(std::string_view(text).substr(start));
    }

    void cut_to(std::size_t boundary) {
        // The tail is handed over before the resize; afterwards it would be empty and nothing
        // would be cut from the units.
        units.cut(std::string_view(text).substr(boundaries[boundary].byte));
        text.resize(boundaries[boundary].byte);
        boundaries.resize(boundary + 1);
    }

    void expect_units_match() const {
        ASSERT_EQ(units.count(), boundaries.back().units);
        for (std::size_t i = 0; i < boundaries.size(); i += 37) {
            expect_boundary(boundaries[i]);
        }
        // Steps of 37 can miss the last boundary, so it is checked by itself.
        expect_boundary(boundaries.back());
    }

    struct Boundary {
        std::size_t byte = 0;
        std::uint64_t units = 0;
    };
    std::string text;
    // Starts with the boundary {0, 0}, so back() is valid before any text is added.
    std::vector<Boundary> boundaries{{}};
    BlockUnits units;

  private:
    void expect_boundary(const Boundary& at) const {
        ASSERT_EQ(units.before(text, at.byte), at.units) << "byte " << at.byte;
        ASSERT_EQ(units.byte_at(text, at.units), at.byte) << "unit " << at.units;
    }
};

// Marks are made when first asked for: they have to follow the text as it
// grows past them and forget what is cut, however often it is asked.
TEST(BlockUnits, FollowTheTextAsItGrowsAndIsCut) {
    std::mt19937 random(11);
    GrowingText grown;
    for (int step = 0; step < 12; ++step) {
        grown.add_random(random, 900);
        SCOPED_TRACE("after growing to " + std::to_string(grown.text.size()) + " bytes");
        grown.expect_units_match();
        if (step % 3 == 2) {
            grown.cut_to(grown.boundaries.size() / 2);
            SCOPED_TRACE("after cutting to " + std::to_string(grown.text.size()) + " bytes");
            grown.expect_units_match();
        }
    }
}

}  // namespace
