// The console's cells: how many each cluster of characters takes, and the
// one layout that wrapping, hit-testing, selecting and finding share.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/console/caseless_search.h"
#include "app/console/cell_layout.h"
#include "app/console/console_printers.h"
#include "app/console/line_wrap.h"
#include "app/console/row_cells.h"
#include "app/console/scrollback_find.h"
#include "app/console/text_selection.h"
#include "app/console/word_bounds.h"

void PrintTo(const Cluster& cluster, std::ostream* os) {
    *os << "{" << cluster.length << " bytes, " << cluster.cells << " cells}";
}

namespace {

using enum ColourTag;

// Every cell two units wide, so that each half of a cell has a place.
constexpr std::int64_t cell = 2;

WrapMetrics cells_wide(std::int64_t cells) {
    WrapMetrics metrics;
    metrics.advance.fill(cell);
    metrics.width = cell * cells;
    return metrics;
}

std::vector<Cluster> clusters_of(std::string_view text) {
    std::vector<Cluster> clusters;
    for (std::size_t at = 0; at < text.size(); at += clusters.back().length) {
        clusters.push_back(cluster_at(text, at));
    }
    return clusters;
}

// Named for the fault each guards against.
struct ClusterCase {
    const char* name;
    std::string text;
    std::vector<Cluster> clusters;
};

void PrintTo(const ClusterCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string many_accents = [] {
    std::string text = "a";
    for (int i = 0; i < 100; ++i) {
        text += "\xcc\x81";  // U+0301 COMBINING ACUTE ACCENT
    }
    return text;
}();

const ClusterCase cluster_cases[] = {
    {"ascii_one_cell_each", "ab!", {{1, 1}, {1, 1}, {1, 1}}},
    {"cjk_two_cells_each", "\xe6\xbc\xa2\xe5\xad\x97", {{3, 2}, {3, 2}}},
    {"fullwidth_latin_two_cells", "\xef\xbc\xa1\xef\xbc\xa2", {{3, 2}, {3, 2}}},
    {"hangul_syllable_two_cells", "\xed\x95\x9c", {{3, 2}}},
    {"accented_letters_past_ascii_one_cell", "\xc3\xa9\xe2\x82\xac", {{2, 1}, {3, 1}}},
    {"combining_accent_joins_its_letter", "e\xcc\x81x", {{3, 1}, {1, 1}}},
    {"two_combining_marks_join_one_letter", "a\xcc\x81\xcc\xa3", {{5, 1}}},
    {"combining_mark_on_a_wide_character", "\xe6\xbc\xa2\xcc\x81", {{5, 2}}},
    {"mark_at_the_line_start_takes_a_cell",
     "\xcc\x81"
     "a",
     {{2, 1}, {1, 1}}},
    {"emoji_two_cells", "\xf0\x9f\x98\x80", {{4, 2}}},
    {"emoji_with_a_skin_tone_modifier_is_one_cluster",
     "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
     {{8, 2}}},
    {"zero_width_joiner_sequence_is_one_cluster",
     "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
     {{18, 2}}},
    {"emoji_presentation_selector_widens_a_narrow_symbol", "\xe2\x9c\x94\xef\xb8\x8f", {{6, 2}}},
    {"high_voltage_sign_is_wide", "\xe2\x9a\xa1", {{3, 2}}},
    {"flag_of_two_regional_indicators", "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", {{8, 2}}},
    {"zero_width_space_takes_no_cell",
     "a\xe2\x80\x8b"
     "b",
     {{1, 1}, {3, 0}, {1, 1}}},
    {"hebrew_keeps_logical_order_a_cell_each",
     "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
     {{2, 1}, {2, 1}, {2, 1}, {2, 1}}},
    {"control_one_cell_cr_none_tab_one", "\x01\r\t", {{1, 1}, {1, 0}, {1, 1}}},
    {"byte_of_no_valid_utf8_one_cell",
     "\xff"
     "a",
     {{1, 1}, {1, 1}}},
    {"endless_accents_end_at_the_bound", many_accents, {{65, 1}, {64, 1}, {64, 1}, {8, 1}}},
};

class Clusters : public testing::TestWithParam<ClusterCase> {};

TEST_P(Clusters, TakeTheirCells) {
    EXPECT_EQ(clusters_of(GetParam().text), GetParam().clusters);
}

INSTANTIATE_TEST_SUITE_P(CellLayout, Clusters, testing::ValuesIn(cluster_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellLayout, ClusterStartFindsTheClusterOfAByte) {
    const std::string text =
        "ae\xcc\x81\xe6\xbc\xa2"
        "b";
    EXPECT_EQ(cluster_start(text, 0, 2), 1u) << "inside the accent";
    EXPECT_EQ(cluster_start(text, 0, 5), 4u) << "inside the wide character";
    EXPECT_EQ(cluster_start(text, 0, 7), 7u);
}

// One row of one line in white, laid out in cells.
struct Laid {
    std::string text;
    TextRun run{0, white};
    WrapMetrics metrics = cells_wide(80);

    RowCells row() const { return {{text, std::span(&run, 1)}, 0, text.size(), &metrics}; }
};

// Hit-testing: where a click (the nearest edge) and a link's Ctrl+click
// (the cluster under the point) land, at x in half cells.
struct HitCase {
    const char* name;
    std::string text;
    std::int64_t x;
    std::size_t edge;
    std::optional<std::size_t> under;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

// "a", then U+6F22 in bytes 1-3 and cells 1-2, then "b".
const std::string a_wide_b =
    "a\xe6\xbc\xa2"
    "b";

const HitCase hit_cases[] = {
    {"left_half_of_a_narrow_cell", "ab", 0, 0, 0},
    {"right_half_of_a_narrow_cell", "ab", 1, 1, 0},
    {"left_quarter_of_a_wide_cell_is_before_it", a_wide_b, 2, 1, 1},
    {"second_quarter_of_a_wide_cell_is_before_it", a_wide_b, 3, 1, 1},
    {"third_quarter_of_a_wide_cell_is_after_it", a_wide_b, 4, 4, 1},
    {"right_quarter_of_a_wide_cell_is_after_it", a_wide_b, 5, 4, 1},
    {"cell_after_the_wide_one", a_wide_b, 6, 4, 4},
    {"past_the_text", a_wide_b, 9, 5, std::nullopt},
    {"left_of_the_row", a_wide_b, -1, 0, std::nullopt},
    {"accent_and_letter_are_one_cell", "e\xcc\x81x", 1, 3, 0},
    {"right_half_of_an_emoji_with_a_modifier", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbdx", 3, 8, 0},
};

class Hits : public testing::TestWithParam<HitCase> {};

TEST_P(Hits, LandOnWholeClusters) {
    const Laid laid{GetParam().text};
    EXPECT_EQ(laid.row().nearest_edge(GetParam().x), GetParam().edge) << "a click";
    EXPECT_EQ(laid.row().cluster_holding(GetParam().x), GetParam().under) << "a link's click";
}

INSTANTIATE_TEST_SUITE_P(CellLayout, Hits, testing::ValuesIn(hit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellLayout, PlacesCountCellsNotCharacters) {
    const Laid ascii{"abcd tail"};
    const Laid wide{"\xe6\xbc\xa2\xe5\xad\x97 tail"};
    EXPECT_EQ(wide.row().x_of(6), ascii.row().x_of(4)) << "the text after lines up";
    EXPECT_EQ(wide.row().x_of(wide.text.size()), ascii.row().x_of(ascii.text.size()));
    EXPECT_EQ(wide.row().x_of(4), 4 * cell) << "inside a cluster: from its end";
    EXPECT_EQ(wide.row().x_of(4, true), 2 * cell) << "inside a cluster, before it: its start";
}

// A selection between points over wide characters holds them whole, and its
// marks cover their cells.
TEST(CellLayout, ASelectionAcrossWideCharactersHoldsThemWhole) {
    Scrollback text;
    text.append(
        "ab\xe6\xbc\xa2\xe5\xad\x97"
        "cd",
        white);
    const Laid laid{std::string(text.line(0).text)};
    TextSelection selection(text);
    // From the right half of U+6F22 to the left half of "c".
    selection.start({0, laid.row().nearest_edge(3 * cell + 1)}, TextSelection::Unit::character);
    selection.extend_to({0, laid.row().nearest_edge(6 * cell)});
    EXPECT_EQ(selection.text(), "\xe5\xad\x97");
    const TextRange range = *selection.range();
    EXPECT_EQ(laid.row().x_of(range.begin.column, true), 4 * cell);
    EXPECT_EQ(laid.row().x_of(range.end.column), 6 * cell);
    // A double click on a wide character selects the run of them.
    EXPECT_EQ(word_bounds(laid.text, 3), (std::pair<std::size_t, std::size_t>{0, 10}));
    EXPECT_EQ(word_bounds("!\xcc\x81"
                          "a",
                          0),
              (std::pair<std::size_t, std::size_t>{0, 3}))
        << "a mark stays with the sign it joins";
}

// A match's marks cover whole cells: of the wide characters it spans, and
// of a cluster it begins or ends inside.
TEST(CellLayout, FindMarksAcrossWideCharactersCoverTheirCells) {
    const Laid laid{
        "ab\xe6\xbc\xa2\xe5\xad\x97"
        "cd e\xcc\x81t\xc3\xa9"};
    const auto marks = [&](std::string_view needle) {
        std::vector<std::pair<std::int64_t, std::int64_t>> cells;
        for (const auto& [begin, end] : matches_in_line(laid.text, CaselessSearch(needle))) {
            cells.emplace_back(laid.row().x_of(begin, true) / cell, laid.row().x_of(end) / cell);
        }
        return cells;
    };
    using Marks = std::vector<std::pair<std::int64_t, std::int64_t>>;
    EXPECT_EQ(marks("\xe5\xad\x97"
                    "c"),
              (Marks{{4, 7}}));
    EXPECT_EQ(marks("b\xe6\xbc\xa2"), (Marks{{1, 4}}));
    EXPECT_EQ(marks("e"), (Marks{{9, 10}})) << "the letter under its accent: the whole cell";
}

// A wide character at the end of a row goes whole to the next one, where
// its cells start the row.
TEST(CellLayout, AWideCharacterAtTheRowsEndGoesToTheNextRow) {
    Laid laid{
        "abc\xe6\xbc\xa2"
        "d",
        {0, white},
        cells_wide(4)};
    const std::vector<std::uint32_t> starts =
        wrap_line({laid.text, std::span(&laid.run, 1)}, laid.metrics);
    ASSERT_EQ(starts, (std::vector<std::uint32_t>{0, 3}));
    const RowCells second{{laid.text, std::span(&laid.run, 1)}, 3, laid.text.size(), &laid.metrics};
    EXPECT_EQ(second.x_of(6), 2 * cell);
    EXPECT_EQ(second.nearest_edge(1), 3u);
    EXPECT_EQ(second.nearest_edge(2), 6u);
}

}  // namespace
