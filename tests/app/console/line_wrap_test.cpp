/*
 * Checks where a line of console text is cut into rows, first on fixed cases, then on random text,
 * then on rows kept while the line grows. The helpers turn the byte offsets from wrap_line into
 * strings, so a test can compare what each row shows. Widths are counted in half columns, since
 * debug text takes half the room of other text. The cache tests append to a Scrollback, tell the
 * RowCache that the line has grown, and only then expect new rows.
 */
#include "app/console/line_wrap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/console/console_printers.h"
#include "app/console/row_cache.h"

namespace {

using enum ColourTag;

// Every tag one column wide but debug, which is narrower as in the view:
// two debug characters take the room of one.
WrapMetrics columns(std::int64_t width) {
    WrapMetrics metrics;
    metrics.advance.fill(2);
    metrics.advance[static_cast<std::size_t>(debug)] = 1;
    // Doubled to match an advance of 2: columns(6) is 12 units, room for 6 white characters or 12
    // debug ones.
    metrics.width = 2 * width;
    return metrics;
}

// Each row runs from its own start to the next one's, and the last to the end of the text. The
// rows are copies, so they outlive the line they were cut from.
std::vector<std::string> rows_of(LineView line, const WrapMetrics& metrics) {
    const std::vector<std::uint32_t> starts = wrap_line(line, metrics);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : line.text.size();
        rows.emplace_back(line.text.substr(starts[i], end - starts[i]));
    }
    return rows;
}

std::vector<std::string> rows_of(const std::string& text, std::int64_t width) {
    const TextRun run{0, white};
    // An empty text has no characters for a run to cover, so it gets no runs.
    return rows_of({text, text.empty() ? std::span<const TextRun>() : std::span(&run, 1)},
                   columns(width));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct WrapCase {
    const char* name;
    std::string text;
    std::int64_t width;
    std::vector<std::string> rows;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

// Breaking goes back to the last blank: at width 12 "hello big wo" fits, but the row ends after
// "hello big ", 10 characters in. A tab reaching column 8 puts the b in the ninth column, which
// fits a width of 10 but not 8. Some literals are split because a hex escape would swallow a
// following a, b, c or d as further digits.
const WrapCase wrap_cases[] = {
    {"empty_line_is_one_row", "", 10, {""}},
    {"line_that_fits", "hello", 10, {"hello"}},
    {"exact_fit", "abcd", 4, {"abcd"}},
    {"break_after_the_last_blank", "hello big world", 12, {"hello big ", "world"}},
    {"long_word_breaks_anywhere", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
    {"long_word_after_a_short_one", "ab cdefghij", 4, {"ab ", "cdef", "ghij"}},
    {"blanks_at_the_edge_hang", "abcd    efg", 4, {"abcd    ", "efg"}},
    {"trailing_blanks_hang", "abcd   ", 4, {"abcd   "}},
    {"leading_blanks_then_long_word", "  abcdef", 4, {"  ", "abcd", "ef"}},
    {"tab_goes_to_the_next_stop", "a\tb", 10, {"a\tb"}},
    {"tab_is_a_blank_to_break_after", "a\tb", 8, {"a\t", "b"}},
    {"no_room_still_one_character_a_row", "abc", 0, {"a", "b", "c"}},
    {"cr_takes_no_room", "ab\rcd", 3, {"ab\rc", "d"}},
    {"cr_at_the_edge_stays_on_its_row", "abc\r\rd", 3, {"abc\r\r", "d"}},
    {"multi_byte_characters_take_one_cell",
     "caf\xc3\xa9 \xe2\x82\xac!",
     5,
     {"caf\xc3\xa9 ", "\xe2\x82\xac!"}},
    {"long_word_of_box_drawing_breaks_between_characters",
     "\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80",
     2,
     {"\xe2\x94\x80\xe2\x94\x80", "\xe2\x94\x80"}},
    {"emoji_takes_two_cells",
     "\xf0\x9f\x98\x80"
     "ab",
     2,
     {"\xf0\x9f\x98\x80", "ab"}},
    {"wide_character_at_the_edge_goes_to_the_next_row",
     "ab\xe6\xbc\xa2",
     3,
     {"ab", "\xe6\xbc\xa2"}},
    {"cjk_breaks_between_characters",
     "\xe6\xbc\xa2\xe5\xad\x97\xe6\xbc\xa2\xe5\xad\x97",
     4,
     {"\xe6\xbc\xa2\xe5\xad\x97", "\xe6\xbc\xa2\xe5\xad\x97"}},
    {"combining_accent_shares_its_letters_cell", "abe\xcc\x81", 3, {"abe\xcc\x81"}},
    {"combining_accent_goes_with_its_letter", "abce\xcc\x81", 3, {"abc", "e\xcc\x81"}},
    {"emoji_with_a_modifier_is_one_cluster",
     "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbdx",
     2,
     {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "x"}},
    {"space_with_a_mark_is_no_blank",
     "ab \xcc\x81"
     "cd",
     3,
     {"ab \xcc\x81", "cd"}},
    {"hunt_repeated", "Hunt: Hunt: Hunt: Hunt: ", 13, {"Hunt: Hunt: ", "Hunt: Hunt: "}},
};

class Wrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, CutsTheLineIntoRows) {
    EXPECT_EQ(rows_of(GetParam().text, GetParam().width), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(LineWrap, Wrapping, testing::ValuesIn(wrap_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Four white characters take 8 units and eight debug ones another 8. That fills the 16 units of 8
// columns exactly, while the 12 units of 6 columns leave room for only four debug characters.
TEST(LineWrapFonts, DebugTextIsNarrower) {
    const std::string text = "aaaabbbbbbbb";
    const TextRun runs[] = {{0, white}, {4, debug}};
    EXPECT_EQ(rows_of({text, runs}, columns(8)), (std::vector<std::string>{"aaaabbbbbbbb"}));
    EXPECT_EQ(rows_of({text, runs}, columns(6)), (std::vector<std::string>{"aaaabbbb", "bbbb"}));
}

// A row without the blanks hanging at its end, which take no room.
std::string visible_part(const std::string& row) {
    std::size_t end = row.size();
    // Stops at one character, so a row of blanks alone keeps its first; an empty row stays empty.
    while (end > 1 && is_wrap_blank(row[end - 1])) {
        --end;
    }
    return row.substr(0, end);
}

// Adds up clusters rather than bytes, in the units of the advance given. The running x is passed
// along because a tab's width depends on where it starts.
std::int64_t width_of(const std::string& row, std::int64_t advance) {
    std::int64_t x = 0;
    for (std::size_t at = 0; at < row.size();) {
        const Cluster cluster = cluster_at(row, at);
        x += cluster_advance(row[at], cluster, advance, x);
        at += cluster.length;
    }
    return x;
}

// Rows joined give the line back; none is wider than the view unless it
// shows one character; a row that ends inside a word does so because the next
// character had no room and the row has no blank to break after.
TEST(LineWrapProperties, RowsCoverTheLineAndRespectTheEdge) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(7);
    // Half of the picks are blanks, which gives short words, long words and runs of blanks at the
    // edge.
    const std::string alphabet = "abc  \t";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 120);
    std::uniform_int_distribution<std::int64_t> width(1, 30);
    for (int round = 0; round < 2000; ++round) {
        std::string text(length(random), 'a');
        for (char& c : text) {
            c = alphabet[pick(random)];
        }
        const std::int64_t columns_wide = width(random);
        const std::vector<std::string> rows = rows_of(text, columns_wide);
        std::string joined;
        for (const std::string& row : rows) {
            joined += row;
            const std::string visible = visible_part(row);
            // A single character may be too wide, such as a tab in a view of 3 columns, yet a row
            // must hold at least one. The 2 is the white advance from columns().
            ASSERT_TRUE(visible.size() == 1 || width_of(visible, 2) <= 2 * columns_wide)
                << "row \"" << row << "\" of \"" << text << "\" at " << columns_wide;
        }
        ASSERT_EQ(joined, text);
        // The last row is left out, as it ends with the line and not at a break.
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            const std::string& row = rows[i];
            if (!is_wrap_blank(row.back())) {
                ASSERT_EQ(row.find_first_of(" \t"), std::string::npos)
                    << "broke inside a word though \"" << row << "\" has a blank";
            }
        }
    }
}

TEST(LineWrapLongLines, AMebibyteWordWrapsAtTheEdge) {
    const std::string text(std::size_t{1} << 20, 'x');
    const TextRun run{0, white};
    const std::vector<std::uint32_t> starts = wrap_line({text, std::span(&run, 1)}, columns(100));
    // Rounded up: 1048576 characters make 10485 full rows and one of 76.
    ASSERT_EQ(starts.size(), (text.size() + 99) / 100);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        ASSERT_EQ(starts[i], i * 100);
    }
}

TEST(RowCacheLines, WrapAgainWhenTheyGrowOrTheWidthChanges) {
    Scrollback text;
    RowCache rows;
    rows.set_metrics(columns(4));
    text.append("abcdef", white);
    EXPECT_EQ(rows.rows(text, 0), 2u);
    text.append("ghijkl", white);
    EXPECT_EQ(rows.rows(text, 0), 2u) << "kept until told";
    rows.grown(0);
    EXPECT_EQ(rows.rows(text, 0), 3u);
    // New metrics need no call to grown: the 12 characters are counted again as two rows of 6.
    rows.set_metrics(columns(6));
    EXPECT_EQ(rows.rows(text, 0), 2u);
}

// A line that grows is wrapped again from its last row only; the rows must
// be those of wrapping it whole.
TEST(RowCacheLines, AGrowingLineHasTheRowsOfTheWholeLine) {
    // Three in five picks are blanks, so appended pieces often end or begin within blanks that
    // hang at the edge.
    std::mt19937 random(11);
    const std::string alphabet = "ab  \t";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(1, 9);
    std::uniform_int_distribution<int> tag(0, 1);
    // At width 1 a single white character fills a row, but two debug ones share it.
    for (const std::int64_t width : {1, 5, 13}) {
        Scrollback text;
        RowCache rows;
        rows.set_metrics(columns(width));
        for (int append = 0; append < 300; ++append) {
            std::string piece(length(random), 'a');
            for (char& c : piece) {
                c = alphabet[pick(random)];
            }
            // Mixed tags make the advance change within words and rows.
            text.append(piece, tag(random) == 0 ? white : debug);
            rows.grown(0);
            // Compared after each append, since a wrong start could be hidden by later ones. The
            // last row has to be cut again from its start: at width 5 a white "ab ab" fits, but
            // one more "a" moves the second word down, giving "ab " and "aba".
            ASSERT_EQ(rows.row_starts(text, 0), wrap_line(text.line(0), columns(width)))
                << "after " << append << " appends at width " << width;
        }
    }
}

}  // namespace
