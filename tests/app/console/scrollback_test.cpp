/*
 * Checks a store of coloured text lines against tables, a simple model and its own limits. Text
 * goes in through append(), and lines_of() turns what is held into pieces to compare. The same
 * append cases run with whole texts, single characters and tiny blocks, so the way text is cut up
 * must not show. Other tests cover byte and UTF-16 offsets, lines past the longest length, and the
 * dropping of old lines, which leaves a notice at the first line held.
 */
#include "app/console/scrollback.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/console/console_printers.h"

namespace {

using enum ColourTag;

struct Append {
    std::string text;
    ColourTag tag = white;
};

// Every line held, each as its coloured pieces.
std::vector<Line> lines_of(const Scrollback& text) {
    std::vector<Line> lines;
    // end_line() is one past the open last line, so a scrollback without text still gives one
    // empty line.
    for (std::uint64_t number = text.first_line(); number < text.end_line(); ++number) {
        lines.push_back(pieces_of(text.line(number)));
    }
    return lines;
}

struct AppendCase {
    const char* name;
    std::vector<Append> appends;
    std::vector<Line> expected;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

// Text of one colour joins into one piece even across appends, but not across a line end:
// "one\ntwo" and " three\n" in red give "one", "two three" and an empty open line. LF alone ends a
// line; CR and other control bytes stay in the text.
const AppendCase append_cases[] = {
    {"nothing_is_one_empty_line", {}, {{}}},
    {"empty_text_adds_nothing", {{""}, {"", red}}, {{}}},
    {"text_stays_on_the_open_line", {{"Hello"}}, {{{white, "Hello"}}}},
    {"line_end_opens_an_empty_line", {{"Hello\n"}}, {{{white, "Hello"}}, {}}},
    {"appends_of_one_colour_are_one_run", {{"Hel"}, {"lo"}}, {{{white, "Hello"}}}},
    {"colours_make_runs", {{"Hel", red}, {"lo", green}}, {{{red, "Hel"}, {green, "lo"}}}},
    {"run_split_by_line_end",
     {{"one\ntwo", red}, {" three\n", red}},
     {{{red, "one"}}, {{red, "two three"}}, {}}},
    {"run_across_appends_and_lines",
     {{"a", cyan}, {"b\nc", green}, {"d", green}},
     {{{cyan, "a"}, {green, "b"}}, {{green, "cd"}}}},
    {"empty_lines_have_no_runs", {{"\n\nx", yellow}}, {{}, {}, {{yellow, "x"}}}},
    {"inner_cr_stays_on_one_line", {{"a\rb\n"}}, {{{white, "a\rb"}}, {}}},
    {"cr_before_lf_is_kept_as_given", {{"a\r\n"}}, {{{white, "a\r"}}, {}}},
    {"other_controls_kept", {{"\x1b[m\t\x07"}}, {{{white, "\x1b[m\t\x07"}}}},
    {"black_is_kept_as_black", {{"dark", black}}, {{{black, "dark"}}}},
};

class Appending : public testing::TestWithParam<AppendCase> {};

TEST_P(Appending, WholeAppends) {
    Scrollback text;
    for (const Append& append : GetParam().appends) {
        text.append(append.text, append.tag);
    }
    EXPECT_EQ(lines_of(text), GetParam().expected);
}

TEST_P(Appending, CharacterByCharacter) {
    Scrollback text;
    for (const Append& append : GetParam().appends) {
        for (const char c : append.text) {
            // The view covers the loop variable, so append() must have copied the byte by the time
            // it returns.
            text.append(std::string_view(&c, 1), append.tag);
        }
    }
    EXPECT_EQ(lines_of(text), GetParam().expected);
}

TEST_P(Appending, InTinyBlocks) {
    // A block of 4 bytes is shorter than "Hello", so a line must come back whole although it
    // outgrows the block size.
    Scrollback text({.storage = 1 << 20, .block = 4, .longest_line = 1 << 10});
    for (const Append& append : GetParam().appends) {
        text.append(append.text, append.tag);
    }
    EXPECT_EQ(lines_of(text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scrollback, Appending, testing::ValuesIn(append_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A literal model: a list of lines, each a list of pieces.
class ReferenceScrollback {
  public:
    // LF is not stored but opens a line. A piece starts only on an empty line or at a change of
    // tag, so no piece stays empty and no two neighbours share a tag.
    void append(std::string_view text, ColourTag tag) {
        for (const char c : text) {
            if (c == '\n') {
                lines_.emplace_back();
                continue;
            }
            Line& line = lines_.back();
            if (line.empty() || line.back().tag != tag) {
                line.push_back({tag, ""});
            }
            line.back().text += c;
        }
    }
    const std::vector<Line>& lines() const { return lines_; }
    std::string plain() const {
        std::string all;
        for (const Line& line : lines_) {
            // The first line is told by its address. LF goes before the others, so an empty last
            // line still shows as a closing LF.
            if (&line != &lines_.front()) {
                all += '\n';
            }
            for (const Piece& piece : line) {
                all += piece.text;
            }
        }
        return all;
    }

  private:
    // One open line from the start; append() calls back() and relies on it.
    std::vector<Line> lines_{Line{}};
};

std::string random_text(std::mt19937& random) {
    static const std::string alphabet = "ab \n\r\x1b";
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(random), ' ');
    for (char& c : text) {
        c = alphabet[pick(random)];
    }
    return text;
}

// Small blocks move open lines and start new blocks all the time; the
// text, the offsets and the copies must not show it.
TEST(ScrollbackBlocks, MatchTheReferenceOnRandomAppends) {
    for (const std::size_t block : {1, 7, 64}) {
        std::mt19937 random(static_cast<unsigned>(block));
        // At most 400 times 40 bytes are appended, 16000 in all, far below the storage limit. The
        // model never drops a line, so nothing may be dropped here.
        Scrollback text({.storage = 1 << 24, .block = block, .longest_line = 1 << 10});
        ReferenceScrollback reference;
        std::uniform_int_distribution<int> tag(0, static_cast<int>(colour_tag_count) - 1);
        for (int i = 0; i < 400; ++i) {
            const std::string piece = random_text(random);
            const auto colour = static_cast<ColourTag>(tag(random));
            text.append(piece, colour);
            reference.append(piece, colour);
        }
        ASSERT_EQ(lines_of(text), reference.lines()) << "blocks of " << block;
        const std::string all = reference.plain();
        ASSERT_EQ(text.size(), all.size());
        EXPECT_EQ(text.text_between(0, text.size()), all);
        // Windows of 20 bytes at steps of 13 overlap, so no byte is skipped. Near the end offset +
        // 20 passes the size, and text_between() must stop there as substr() does.
        for (std::uint64_t offset = 0; offset <= all.size(); offset += 13) {
            const TextPosition position = text.position_at(offset);
            ASSERT_EQ(text.offset_of(position), offset) << "offset " << offset;
            EXPECT_EQ(text.text_between(offset, offset + 20), all.substr(offset, 20));
        }
    }
}

// A block's text is never copied to grow, not even for the LF of a line
// that fills it to the byte.
TEST(ScrollbackBlocks, ALineThatFillsABlockIsClosedInPlace) {
    Scrollback text({.storage = 1 << 20, .block = 64, .longest_line = 1 << 10});
    text.append(std::string(63, 'x') + "\n", red);
    text.append(std::string(64, 'y'), red);
    // The 64 bytes of this line leave no room in their block for the LF. The address is taken
    // before the LF is appended and must be the same after it.
    const char* const held = text.block(text.block_count() - 1).text.data();
    text.append("\n", red);
    EXPECT_EQ(text.block(1).text.data(), held);
    EXPECT_EQ(text.line(1).text, std::string(64, 'y'));
}

TEST(ScrollbackOffsets, PositionsPastALineEndStopAtIt) {
    Scrollback text;
    text.append("abc\nde", white);
    EXPECT_EQ(text.offset_of({0, 99}), 3u);
    EXPECT_EQ(text.offset_of({1, 1}), 5u);
    EXPECT_EQ(text.offset_of({7, 0}), text.size());
    EXPECT_EQ(text.position_at(3), (TextPosition{0, 3}));
    EXPECT_EQ(text.position_at(4), (TextPosition{1, 0}));
    EXPECT_EQ(text.position_at(99), (TextPosition{1, 2}));
    EXPECT_EQ(text.text_between({0, 1}, {1, 1}), "bc\nd");
}

TEST(ScrollbackLongLines, GoOnInTheNextLinePastTheLongest) {
    Scrollback text({.storage = 1 << 20, .block = 16, .longest_line = 10});
    // 25 bytes are cut into 10, 10 and 5, and the LF then opens the empty fourth line.
    text.append(std::string(25, 'x') + "\n", red);
    EXPECT_EQ(lines_of(text), (std::vector<Line>{{{red, std::string(10, 'x')}},
                                                 {{red, std::string(10, 'x')}},
                                                 {{red, std::string(5, 'x')}},
                                                 {}}));
}

TEST(ScrollbackLongLines, AMebibyteLineIsOneLine) {
    Scrollback text;
    const std::string line(std::size_t{1} << 20, 'x');
    for (std::size_t at = 0; at < line.size(); at += 4096) {
        text.append(std::string_view(line).substr(at, 4096), green);
    }
    text.append("\n", green);
    ASSERT_EQ(text.end_line(), 2u);
    EXPECT_EQ(text.line(0).text, line);
    EXPECT_EQ(text.line(0).runs.size(), 1u);
}

// Screen readers count UTF-16 code units: every character held is checked
// both ways against a count made by walking the lines.
void expect_units_match_characters(const Scrollback& text) {
    std::uint64_t units = 0;
    for (std::uint64_t number = text.first_line(); number < text.end_line(); ++number) {
        const std::string_view line = text.line(number).text;
        // The header has no step: column moves by whole characters, and the line's end is checked
        // too, since the LF has a position of its own.
        for (std::size_t column = 0; column <= line.size();) {
            const TextPosition at{number, column};
            ASSERT_EQ(text.unit_offset_of(at), units) << "line " << number << " column " << column;
            ASSERT_EQ(text.position_at_unit(units), at) << "unit " << units;
            if (column == line.size()) {
                ++units;  // the LF
                break;
            }
            const auto lead = static_cast<unsigned char>(line[column]);
            // The lead byte gives the length, which holds only for well-formed UTF-8 with column
            // at a character's start: 0xc3 gives 2, 0xe2 gives 3 and 0xf0 gives 4.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
            if (length == 4) {
                ASSERT_EQ(text.position_at_unit(units + 1), at) << "inside a surrogate pair";
            }
            units += length == 4 ? 2 : 1;
            column += length;
        }
    }
    // The loop also counted an LF for the open last line, which has none.
    EXPECT_EQ(text.unit_size(), units - 1);
}

std::string random_multi_byte_text(std::mt19937& random, std::size_t count) {
    static const std::string_view pieces[] = {
        "a", " ", "\n", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xe2\x94\x80"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += pieces[pick(random)];
    }
    return text;
}

TEST(ScrollbackUnits, CountCharactersInSmallAndLargeBlocks) {
    for (const std::size_t block : {std::size_t{7}, std::size_t{1} << 16, std::size_t{4} << 20}) {
        std::mt19937 random(static_cast<unsigned>(block));
        // At most 300 times 100 characters of 4 bytes are appended, 120000 bytes, so the largest
        // block is never filled while the smallest holds a few characters.
        Scrollback text({.storage = 1 << 24, .block = block, .longest_line = 1 << 14});
        for (int i = 0; i < 300; ++i) {
            text.append(random_multi_byte_text(random, 100), white);
        }
        SCOPED_TRACE("blocks of " + std::to_string(block));
        expect_units_match_characters(text);
    }
}

TEST(ScrollbackUnits, AsciiAndMultiByteTogether) {
    Scrollback text;
    text.append("caf\xc3\xa9 \xe2\x82\xac\n\xf0\x9f\x98\x80x", white);
    EXPECT_EQ(text.unit_size(), 10u);
    EXPECT_EQ(text.unit_offset_of({1, 4}), 9u);
    EXPECT_EQ(text.position_at_unit(8), (TextPosition{1, 0})) << "inside the pair";
    expect_units_match_characters(text);
}

TEST(ScrollbackUnits, StayRightWhenOldLinesAreDropped) {
    std::mt19937 random(5);
    Scrollback text({.storage = 1 << 14, .block = 1 << 10, .longest_line = 1 << 9});
    for (int i = 0; i < 200; ++i) {
        text.append(random_multi_byte_text(random, 50), green);
    }
    ASSERT_GT(text.dropped_lines(), 0u);
    expect_units_match_characters(text);
}

TEST(ScrollbackLongLines, AreCutBetweenCharacters) {
    Scrollback text({.storage = 1 << 20, .block = 64, .longest_line = 10});
    // Nine letters and a three-byte character make 12 bytes. A cut at byte 10 would split the
    // character, so the line ends at 9.
    text.append("aaaaaaaaa\xe2\x82\xac\n", red);
    EXPECT_EQ(text.line(0).text, "aaaaaaaaa");
    EXPECT_EQ(text.line(1).text, "\xe2\x82\xac");
}

class ScrollbackBound : public testing::Test {
  protected:
    static constexpr ScrollbackLimits limits{.storage = 4096, .block = 256, .longest_line = 200};

    // The text of a line carries its own line number, as both count from 0. The colour goes by i,
    // which restarts with each call, so append_lines(1) gives a red line.
    void append_lines(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string line = "line " + std::to_string(appended++) + "\n";
            text.append(line, i % 2 == 0 ? red : green);
        }
    }

    Scrollback text{limits};
    int appended = 0;
};

TEST_F(ScrollbackBound, StorageStaysWithinTheBound) {
    for (int i = 0; i < 200; ++i) {
        append_lines(10);
        ASSERT_LE(text.storage_bytes(), limits.storage) << "after " << appended << " lines";
    }
    EXPECT_GT(text.dropped_lines(), 0u);
}

TEST_F(ScrollbackBound, OldestLinesGoInLargeStepsUnderAGreyNotice) {
    std::uint64_t dropped = 0;
    int drops = 0;
    for (int i = 0; i < 2000; ++i) {
        append_lines(1);
        if (text.dropped_lines() != dropped) {
            // Checked after each single line, so a store that dropped one line per append would
            // fail here.
            EXPECT_GE(text.dropped_lines() - dropped, 30u) << "dropped in a small step";
            dropped = text.dropped_lines();
            ++drops;
        }
    }
    EXPECT_GT(drops, 3);
    const LineView notice = text.line(text.first_line());
    EXPECT_EQ(notice.text, Scrollback::dropped_notice(text.dropped_lines()));
    EXPECT_EQ(pieces_of(notice), (Line{{debug, std::string(notice.text)}}));
    EXPECT_EQ(text.first_line() + 1, text.dropped_lines())
        << "the notice stands for the last dropped line";
    EXPECT_EQ(text.line(text.first_line() + 1).text,
              "line " + std::to_string(text.dropped_lines()));
}

TEST_F(ScrollbackBound, NewestLinesAndTheirNumbersAreKept) {
    append_lines(3000);
    EXPECT_EQ(text.end_line(), 3001u);
    EXPECT_EQ(text.line(2999).text, "line 2999");
    EXPECT_EQ(pieces_of(text.line(2998)), (Line{{red, "line 2998"}}));
    EXPECT_EQ(text.text_between(text.offset_of({2999, 0}), text.size()), "line 2999\n");
    const std::string notice = Scrollback::dropped_notice(text.dropped_lines()) + "\n";
    // Byte offsets start at the notice, not at the first line ever appended.
    EXPECT_EQ(text.text_between(0, notice.size()), notice);
}

}  // namespace
