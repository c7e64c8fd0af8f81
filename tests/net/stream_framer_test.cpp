/*
 * Feeds server byte streams to StreamFramer and checks the events it yields, the lines, prompts
 * and echo changes, and the times at which its quiet spells end. Tables of hand-written cases give
 * the chunks and the expected events, and most cases also go through ReferenceFramer, which must
 * agree. The same stream is often fed whole, byte by byte and in random cuts, because text,
 * markers and telnet commands may be split anywhere between reads. Time is passed in or given as
 * pauses between chunks, so the cases choose the exact millisecond. Random engines have fixed
 * seeds, so they give the same numbers on each run.
 */
#include "net/stream_framer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "net/chunk_splits.h"
#include "net/event_printer.h"
#include "net/reference_framer.h"

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of Framed and does not look into an unnamed one inside it.
void PrintTo(const Framed& framed, std::ostream* out) {
    *out << testing::PrintToString(framed.events) << ", quiet spells due at";
    // Every one of them: a container printer stops after 32.
    for (const long long due : framed.quiet_due) {
        *out << " " << due;
    }
}

namespace {

// Both markers begin with the same five bytes, so text that ends in "\x1b[99" may be the start of
// either one. A hex escape swallows the hex digits after it; "[" ends this one, but in the tables
// below a literal has to be split before a letter such as b, c or e.
const std::string start_marker = "\x1b[999z";
const std::string end_marker = "\x1b[998z";

// Adds no line end, so the result alone tests carving from held text. Cases that want a complete
// line append "\r\n" themselves.
std::string packet(const std::string& body) {
    return start_marker + body + end_marker;
}

// The text comes without its LF and trailing CRs. A packet carved out of held text is also a line
// event, with both markers kept.
Event line(const std::string& text) {
    return {EventKind::line, text};
}

// The text keeps its last blank, as in "> ". Held text becomes a prompt when it holds "HP:" or
// ends with "> ", when a packet follows it, at a telnet go-ahead (ff f9) or end-of-record (ff ef),
// after the quiet spell, or when a command is sent.
Event prompt(const std::string& text) {
    return {EventKind::prompt, text};
}

// Expected for IAC WILL ECHO (ff fb 01), and once only while the echo stays on, however often the
// server repeats it.
Event echo_on() {
    return {EventKind::server_echo_on, ""};
}

// Expected for IAC WONT ECHO (ff fc 01) after an echo that was on; as the first echo command of a
// stream it yields no event.
Event echo_off() {
    return {EventKind::server_echo_off, ""};
}

// Chunks fed in order, the events they yield, and the line that one more LF
// then yields from whatever text is still held.
struct FramerCase {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    std::string name;
    // Where the chunks are cut is part of the case: a prompt is judged at the end of a chunk, so
    // another cut of the same bytes may yield other events.
    std::vector<std::string> chunks;
    // Holds for these cuts only. The test that cuts the stream anew compares with the reference
    // instead.
    std::vector<Event> expected;
    // Empty adds no event to the expected ones, so this field cannot ask for an empty last line.
    std::string flushed;
};

// Several rows pin the decoding. Bytes that are not valid UTF-8 are read one by one as
// windows-1252, and the five that have no character there (81, 8d, 8f, 90, 9d) are dropped. So f4
// 90 80 80, which would lie past the last Unicode character, becomes ô, nothing, € and €. A
// dropped byte still counts when trailing CRs are removed: "abc\r\x81\n" keeps its CR because the
// CR was not directly before the LF.
std::vector<FramerCase> framer_cases() {
    // The body holds "HP:", which would make plain held text a prompt. Rows that use it therefore
    // also check that the packet is recognised first and comes out as a line.
    const std::string hp_packet = packet("HP:5|SP:3");
    // Carving applies to text without a line end: "x", packet A, "y", packet B, "z" gives prompt
    // x, line A, prompt y, line B, and z stays held. A line that is already complete stays in one
    // piece, packets included. An end marker ahead of the next start marker stops the carving, and
    // what remains is held as it stands until a line end comes.
    return {
        {"line_then_partial_text_is_held", {"Hello\r\nWorld"}, {line("Hello")}, "World"},
        {"held_text_completed_later",
         {"Hello\r\nWorld", "\r\n"},
         {line("Hello"), line("World")},
         ""},
        {"several_lines_in_one_chunk",
         {"one\r\ntwo\nthree\r\n"},
         {line("one"), line("two"), line("three")},
         ""},
        {"all_trailing_crs_removed", {"abc\r\r\n"}, {line("abc")}, ""},
        {"trailing_crs_split_over_chunks", {"abc\r", "\r", "\r\n"}, {line("abc")}, ""},
        {"inner_cr_kept", {"a\rb\n"}, {line("a\rb")}, ""},
        {"cr_before_dropped_byte_is_not_trailing", {"abc\r\x81\n"}, {line("abc\r")}, ""},
        {"held_cr_before_dropped_byte_is_not_trailing", {"ab\r\x81", "\n"}, {line("ab\r")}, ""},
        {"cr_before_windows_1252_byte_is_not_trailing", {"ab\r\xe9\n"}, {line("ab\ré")}, ""},
        {"lone_lf_is_empty_line", {"\n"}, {line("")}, ""},
        {"lone_cr_lf_is_empty_line", {"\r\n"}, {line("")}, ""},
        {"valid_utf8_kept", {"caf\xc3\xa9 \xe2\x82\xac\n"}, {line("caf\xc3\xa9 \xe2\x82\xac")}, ""},
        {"latin_1_from_a_server_without_utf8", {"Latin: \xe9 \xfc\r\n"}, {line("Latin: é ü")}, ""},
        {"invalid_utf8_as_windows_1252",
         {"a\xc0\xaf"
          "b\xed\xa0\x80"
          "c\xf4\x90\x80\x80"
          "d\xe2\x82"
          "e\x80\xfe\n"},
         {line("aÀ¯bí\u00a0€cô€€dâ‚e€þ")},
         ""},
        {"sequence_split_between_chunks", {"caf\xc3", "\xa9\n"}, {line("caf\xc3\xa9")}, ""},
        {"sequence_split_byte_by_byte",
         {"\xf0", "\x9f", "\x98", "\x80\n"},
         {line("\xf0\x9f\x98\x80")},
         ""},
        {"split_sequence_that_turns_invalid_is_windows_1252",
         {"a\xe2\x82", "b\n"},
         {line("aâ‚b")},
         ""},
        {"split_lead_before_another_lead", {"\xe9", "\xe9\n"}, {line("éé")}, ""},
        {"cut_sequence_at_line_end_is_windows_1252",
         {"a\xe2\x82", "\r\nb\xc3", "\n"},
         {line("aâ‚"), line("bÃ")},
         ""},
        {"cut_sequence_waits_after_a_prompt",
         {"> \xe2\x82", "\xac\n"},
         {prompt("> "), line("\xe2\x82\xac")},
         ""},
        {"cut_sequence_waits_after_a_packet",
         {packet("A") + "\xc3", "\xa9\n"},
         {line(packet("A")), line("\xc3\xa9")},
         ""},
        {"only_dropped_bytes_held", {"\x81\x8d\x8f\x90\x9d"}, {}, ""},
        {"latin_1_held_without_line_end", {"Caf\xe9"}, {}, "Café"},
        {"control_characters_kept", {"\x1b[31mred\x07\t\n"}, {line("\x1b[31mred\x07\t")}, ""},
        {"hp_prompt", {"HP: 10/20 SP: 5/9 > "}, {prompt("HP: 10/20 SP: 5/9 > ")}, ""},
        {"prompt_ending_in_angle_and_blank",
         {"Line\r\nEnter command> "},
         {line("Line"), prompt("Enter command> ")},
         ""},
        {"angle_without_blank_is_held", {"Choose >"}, {}, "Choose >"},
        {"question_without_newline_is_held",
         {"By what name do you wish to be known? "},
         {},
         "By what name do you wish to be known? "},
        {"held_text_becomes_prompt_when_hp_arrives",
         {"Your HP", ": 10"},
         {prompt("Your HP: 10")},
         ""},
        {"dropped_byte_inside_hp_still_matches", {"H\x81P:3"}, {prompt("HP:3")}, ""},
        {"packet_without_newline", {hp_packet}, {line(hp_packet)}, ""},
        {"empty_packet_is_carved",
         {start_marker + end_marker},
         {line(start_marker + end_marker)},
         ""},
        {"prompt_then_packet", {"> " + hp_packet}, {prompt("> "), line(hp_packet)}, ""},
        {"text_between_packets",
         {"x" + packet("A") + "y" + packet("B") + "z"},
         {prompt("x"), line(packet("A")), prompt("y"), line(packet("B"))},
         "z"},
        {"text_after_packet_is_not_a_prompt_yet", {packet("A") + "> "}, {line(packet("A"))}, "> "},
        {"text_after_packet_is_a_prompt_with_the_next_chunk",
         {packet("A") + "> ", "x> "},
         {line(packet("A")), prompt("> x> ")},
         ""},
        {"end_marker_before_start_marker_holds_everything",
         {end_marker + "junk" + start_marker},
         {},
         end_marker + "junk" + start_marker},
        {"partial_packet_with_hp_waits_for_its_end",
         {start_marker + "HP:5|SP", ":3" + end_marker + "\r\n"},
         {line(packet("HP:5|SP:3"))},
         ""},
        {"partial_packet_ending_in_angle_and_blank_waits",
         {start_marker + "NAME:a> ", "b" + end_marker},
         {line(packet("NAME:a> b"))},
         ""},
        {"long_line_with_hp_is_cut_in_two",
         {"You see HP: potions", " on the shelf.\r\n"},
         {prompt("You see HP: potions"), line(" on the shelf.")},
         ""},
        {"packet_in_complete_line_is_not_carved", {hp_packet + "\r\n"}, {line(hp_packet)}, ""},
        {"text_and_packet_in_complete_line_stay_one_line",
         {"You see a " + hp_packet + "sword.\r\n"},
         {line("You see a " + hp_packet + "sword.")},
         ""},
        {"packet_split_over_chunks",
         {start_marker + "AREA:Cas", "tle" + end_marker},
         {line(packet("AREA:Castle"))},
         ""},
        {"markers_split_over_chunks",
         {"\x1b[99", "9zAREA:Castle\x1b", "[998z"},
         {line(packet("AREA:Castle"))},
         ""},
        {"marker_joined_across_dropped_byte",
         {"\x1b\x81[999zA\x1b[998\x9dz"},
         {line(packet("A"))},
         ""},
        {"second_start_marker_inside_body",
         {start_marker + "a" + start_marker + "b" + end_marker + "c" + end_marker},
         {line(start_marker + "a" + start_marker + "b" + end_marker)},
         "c" + end_marker},
        {"end_marker_first_stops_carving_until_a_line_end",
         {":3" + end_marker + packet("SP:4"), "more > ", "\n"},
         {line(":3" + end_marker + packet("SP:4") + "more > ")},
         ""},
        {"carving_stops_at_end_marker_before_next_start",
         {packet("A") + "x" + end_marker + packet("B") + "HP:"},
         {line(packet("A"))},
         "x" + end_marker + packet("B") + "HP:"},
        {"leftover_after_carving_is_held_decoded",
         {packet("A") + "\r\x81", "\n"},
         {line(packet("A")), line("")},
         ""},
        {"lines_then_packet_in_tail",
         {"a\r\nb\r\n" + packet("C")},
         {line("a"), line("b"), line(packet("C"))},
         ""},
        {"lines_then_several_packets_in_tail",
         {"a\r\n\r\nx" + packet("A") + "y" + packet("B") + packet("C")},
         {line("a"), line(""), prompt("x"), line(packet("A")), prompt("y"), line(packet("B")),
          line(packet("C"))},
         ""},
        {"prompt_keeps_back_a_start_marker_cut_by_the_read",
         {"HP: 5/9 > \x1b[99", "9zA" + end_marker},
         {prompt("HP: 5/9 > "), line(packet("A"))},
         ""},
        {"start_marker_alone_is_never_a_prompt",
         {start_marker + "Name> "},
         {},
         start_marker + "Name> "},
        // Telnet commands go whole, wherever the chunks are cut.
        {"option_offers_of_a_mush",
         {"\xff\xfb\x19\xff\xfd\x19\xff\xfd\x03\xff\xfd\x18\xff\xfd\x1f\xff\xfd\x27"
          "\xff\xfb\x2a\xff\xfd\x2aWelcome\r\n"},
         {line("Welcome")},
         ""},
        {"option_offers_cut_apart",
         {"\xff", "\xfb", "\x56\xff\xfb\xc9\xff", "\xfb\x45Hi\r\n"},
         {line("Hi")},
         ""},
        {"iac_iac_is_a_data_byte",
         {"a\xff\xff"
          "b\n"},
         {line("aÿb")},
         ""},
        {"iac_iac_after_cr_keeps_the_cr", {"ab\r\xff\xff\n"}, {line("ab\rÿ")}, ""},
        {"command_between_cr_and_lf_goes_whole", {"ab\r\xff\xf1\n"}, {line("ab")}, ""},
        {"subnegotiation_goes_whole_with_lf_and_iac_iac_inside",
         {"a\xff\xfa\x18\n\xff\xff\xf0x\xff\xf0"
          "b\n"},
         {line("ab")},
         ""},
        {"go_ahead_ends_a_prompt",
         {"\x1b[0;36m<20hp 100m 100mv> \x1b[0m\xff\xf9"},
         {prompt("\x1b[0;36m<20hp 100m 100mv> \x1b[0m")},
         ""},
        {"end_of_record_ends_a_prompt", {"Name: \xff\xef"}, {prompt("Name: ")}, ""},
        {"go_ahead_with_nothing_held", {"a\n\xff\xf9"}, {line("a")}, ""},
        {"go_ahead_after_packets_hands_over_the_rest",
         {"x" + packet("A") + "Name: \xff\xf9"},
         {prompt("x"), line(packet("A")), prompt("Name: ")},
         ""},
        {"go_ahead_leaves_an_unfinished_packet",
         {start_marker + "AREA:Ca\xff\xf9"},
         {},
         start_marker + "AREA:Ca"},
        {"go_ahead_cut_from_its_iac", {"Name: \xff", "\xf9"}, {prompt("Name: ")}, ""},
        {"will_echo_and_wont_echo",
         {"Password: \xff\xfb\x01", "\xff\xfc\x01\r\n"},
         {echo_on(), echo_off(), line("Password: ")},
         ""},
        {"echo_event_follows_the_lines_before_it",
         {"a\nb\xff\xfb\x01"
          "c\n"},
         {line("a"), echo_on(), line("bc")},
         ""},
        {"repeated_will_echo_is_one_event",
         {"\xff\xfb\x01", "\xff", "\xfb", "\x01"},
         {echo_on()},
         ""},
        {"do_echo_and_wont_echo_first_change_nothing", {"\xff\xfd\x01\xff\xfc\x01"}, {}, ""},
    };
}

// Holds no state of its own; it ties the two tests below to the same table, so a new row is run by
// both.
class FramerTable : public testing::TestWithParam<FramerCase> {};

// Runs the row with exactly its own cuts through both framers. The reference is held to the
// hand-written events too, since the other tests use it as their measure.
TEST_P(FramerTable, YieldsExpectedEventsAndHeldText) {
    const FramerCase& row = GetParam();
    std::vector<Event> expected = row.expected;
    if (!row.flushed.empty()) {
        // The text comes back as a line, not a prompt, because it is the final LF that ends it:
        // "Hello\r\nWorld" gives "Hello" from the chunk and then "World" from that LF.
        expected.push_back(line(row.flushed));
    }
    EXPECT_EQ(feed_and_flush<StreamFramer>(row.chunks), expected);
    EXPECT_EQ(feed_and_flush<ReferenceFramer>(row.chunks), expected) << "the reference disagrees";
}

// Forgets the row's own cuts and feeds the joined bytes in 22 other ways. The expected column
// cannot serve here: "You see HP: potions on the shelf." with its line end is one line when fed
// whole, but a prompt and a line when cut after "potions".
TEST_P(FramerTable, MatchesReferenceFedWholeByteByByteAndInRandomSplits) {
    std::string stream;
    for (const std::string& chunk : GetParam().chunks) {
        stream += chunk;
    }
    // The two extremes come first: no cut at all, and a cut between each pair of neighbouring
    // bytes, which splits each marker, character and telnet command that is longer than one byte.
    std::vector<std::vector<std::string>> feeds = {{stream}, byte_by_byte(stream)};
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        // The last argument runs from 1 to 8 and starts over: i = 7 gives 8 and i = 8 gives 1
        // again.
        feeds.push_back(random_split(stream, random, 1 + i % 8));
    }
    for (const auto& chunks : feeds) {
        // EXPECT rather than ASSERT, so one failing cut does not hide the results of the others.
        EXPECT_EQ(feed_and_flush<StreamFramer>(chunks), feed_and_flush<ReferenceFramer>(chunks))
            << "fed in " << chunks.size() << " chunks";
    }
}

INSTANTIATE_TEST_SUITE_P(StreamFramer, FramerTable, testing::ValuesIn(framer_cases()),
                         [](const testing::TestParamInfo<FramerCase>& info) {
                             // Puts the row's name in the test's name in place of an index, so a
                             // failure names its row and a test filter can pick it out.
                             return info.param.name;
                         });

// Text held over thousands of chunks before what ends it arrives, longer than
// a reader's 4096-byte chunk: the held text grows by uneven steps and the
// searches for markers and "HP:" resume where they stopped, thousands of
// times. No stream here holds a marker, "HP:" or "> " before its last piece,
// so its events are the same however it is cut, and the expected events stand
// in for the reference on the random cuts: the reference reads all it holds
// again on every chunk, which takes seconds on streams this long under the
// sanitizers. It is asked only for the extremes, whole and byte by byte.
struct LongCase {
    std::string name;
    // Kept in one piece, since the test does all the cutting.
    std::string stream;
    // Complete without a flushed field: each stream ends with an LF, a packet or a prompt, so
    // nothing is left held for the final LF to bring out.
    std::vector<Event> expected;
};

std::vector<LongCase> long_cases() {
    const std::string text(5000, 't');
    std::string with_dropped_bytes;
    // 5000 bytes go in and 2500 characters remain, so positions in the raw stream and in the held
    // text drift further apart with each pair.
    for (int i = 0; i < 2500; ++i) {
        with_dropped_bytes += "t\x81";
    }
    std::string euros;
    // 6000 bytes of three-byte characters, so most cuts at a random byte fall inside a character
    // that must wait for its rest.
    for (int i = 0; i < 2000; ++i) {
        euros += "\xe2\x82\xac";
    }
    std::string latin_1_bytes;
    std::string latin_1_text;
    // The byte e9 opens a three-byte UTF-8 sequence, so the framer can read it as é only once the
    // next byte shows that no such sequence follows. Each byte in becomes two bytes out, so the
    // decoded text is longer than the raw one.
    for (int i = 0; i < 3000; ++i) {
        latin_1_bytes += "\xe9";
        latin_1_text += "é";
    }
    return {
        {"long_held_text_then_lines", text + "\nu\n", {line(text), line("u")}},
        {"long_held_text_then_packet",
         text + packet("AREA:Castle"),
         {prompt(text), line(packet("AREA:Castle"))}},
        {"long_held_text_then_prompt", text + "> ", {prompt(text + "> ")}},
        {"long_held_text_of_multi_byte_characters", euros + "\n", {line(euros)}},
        {"long_held_text_of_latin_1", latin_1_bytes + "\n", {line(latin_1_text)}},
        {"long_held_text_with_dropped_bytes",
         with_dropped_bytes + "\n",
         {line(std::string(2500, 't'))}},
    };
}

// Apart from FramerTable because its rows have another type and their events do not depend on the
// cuts.
class LongHeldText : public testing::TestWithParam<LongCase> {};

TEST_P(LongHeldText, SameEventsFedWholeByteByByteAndInRandomSplits) {
    const LongCase& row = GetParam();
    // The order matters: the checks after the loop use feeds[0] as the whole stream and feeds[1]
    // as the one cut byte by byte.
    std::vector<std::vector<std::string>> feeds = {{row.stream}, byte_by_byte(row.stream)};
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        feeds.push_back(random_split(row.stream, random, 1 + i % 8));
    }
    for (const auto& chunks : feeds) {
        EXPECT_EQ(feed_and_flush<StreamFramer>(chunks), row.expected)
            << "fed in " << chunks.size() << " chunks";
    }
    // Shows that the hand-written events are also what the reference gives, which is what lets
    // them stand in for it in the loop above.
    EXPECT_EQ(feed_and_flush<ReferenceFramer>(feeds[0]), row.expected) << "the reference, whole";
    EXPECT_EQ(feed_and_flush<ReferenceFramer>(feeds[1]), row.expected)
        << "the reference, byte by byte";
}

INSTANTIATE_TEST_SUITE_P(StreamFramer, LongHeldText, testing::ValuesIn(long_cases()),
                         [](const testing::TestParamInfo<LongCase>& info) {
                             return info.param.name;
                         });

// Chunks with pauses between them: the quiet spell hands over held text that
// no text has changed for 200 ms, as a reader's tick after the pause finds.
struct QuietCase {
    std::string name;
    // Each entry is a text, the pause after it and, in the send cases, a flag that a command is
    // sent once that pause is over. An empty text lets time pass without new input.
    std::vector<TimedChunk> chunks;
    std::vector<Event> expected;  // with the line that ends the stream
};

// In the row where new text starts the spell again, "Na" comes at 0 ms and "me: " at 150 ms. At
// 300 ms only 150 ms have passed since the last text, so nothing goes out until 350 ms. In the row
// with telnet commands the bytes at 150 ms are not text, so the spell still ends at 200 ms.
std::vector<QuietCase> quiet_cases() {
    using std::chrono::milliseconds;
    // Written as a number, not taken from StreamFramer::quiet_spell, so these rows fail if that
    // constant changes: one row needs a prompt at 200 ms and another needs none at 199 ms.
    const milliseconds spell{200};
    return {
        {"question_shows_after_the_spell", {{"Name: ", spell}}, {prompt("Name: ")}},
        {"not_before_the_spell", {{"Name: ", spell - milliseconds(1)}}, {line("Name: ")}},
        {"new_text_starts_the_spell_again",
         {{"Na", milliseconds(150)}, {"me: ", milliseconds(150)}, {"", milliseconds(50)}},
         {prompt("Name: ")}},
        {"telnet_commands_are_no_new_text",
         {{"Name: ", milliseconds(150)}, {"\xff\xf1\xff\xfb\x18", milliseconds(50)}},
         {prompt("Name: ")}},
        {"a_character_cut_by_the_read_waits_for_the_next_text",
         {{"Caf\xc3", spell}, {"\xa9\r\n", {}}},
         {prompt("Caf"), line("\xc3\xa9")}},
        {"shown_text_is_not_shown_again",
         {{"Class: ", spell}, {"Welcome to the game\r\n", {}}},
         {prompt("Class: "), line("Welcome to the game")}},
        {"unfinished_packet_waits_through_the_spell",
         {{start_marker + "HP:5", milliseconds(600)}, {"|SP:3" + end_marker, {}}},
         {line(packet("HP:5|SP:3"))}},
        {"text_ending_in_cr_waits_for_its_lf",
         {{"Hello\r", milliseconds(600)}, {"\n", {}}},
         {line("Hello")}},
        {"pager_question", {{"*** PRESS RETURN: ", spell}}, {prompt("*** PRESS RETURN: ")}},
        {"a_character_never_finished_shows_at_the_stream_end",
         {{"Caf\xc3", spell}},
         {prompt("Caf"), line("Ã")}},
    };
}

// Instantiated twice, with the pause cases and with the send cases, so both tables go through the
// same check.
class QuietSpell : public testing::TestWithParam<QuietCase> {};

// The table states only the events. The comparison with the reference takes in the whole Framed
// value, so the times at which the quiet spells are due must agree as well.
TEST_P(QuietSpell, HandsOverHeldTextAsTheModelDoes) {
    const QuietCase& row = GetParam();
    // The default limit is far above the length of these texts, so it is the pauses and sends, not
    // the limit, that hand text over.
    const Framed framed =
        feed_timed_and_flush<StreamFramer>(row.chunks, StreamFramer::default_held_limit);
    EXPECT_EQ(framed.events, row.expected);
    EXPECT_EQ(feed_timed_and_flush<ReferenceFramer>(row.chunks, StreamFramer::default_held_limit),
              framed)
        << "the reference disagrees";
}

INSTANTIATE_TEST_SUITE_P(StreamFramer, QuietSpell, testing::ValuesIn(quiet_cases()),
                         [](const testing::TestParamInfo<QuietCase>& info) {
                             return info.param.name;
                         });

// The player sends a command (after the chunk's pause): what is held then is
// text the server sent before it, and goes out at once, so that the reply is
// never taken for its rest.
std::vector<QuietCase> send_cases() {
    using std::chrono::milliseconds;
    // Well short of the 200 ms spell, so a prompt in a row that uses it comes from the send and
    // not from the quiet spell.
    const milliseconds some{50};
    // A send hands over only what can be shown. An unfinished packet, a begun marker such as
    // "\x1b[99" and CRs with no text before them stay held, since their rest is still to come. In
    // the row with "]\n\r" the LF ends the first line and the CR stays, so it opens the next line,
    // "\rRule two.", where it is no longer a trailing CR and is kept.
    return {
        {"held_question_goes_out_as_a_prompt",
         {{"Class: ", some, true}, {"      Welcome to the game\r\n", {}}},
         {prompt("Class: "), line("      Welcome to the game")}},
        {"reply_without_a_line_end_is_a_question_of_its_own",
         {{"Name? ", {}, true}, {"Did I get that right (Y/n)? ", milliseconds(200)}},
         {prompt("Name? "), prompt("Did I get that right (Y/n)? ")}},
        {"nothing_held_gives_nothing", {{"Hello\r\n", some, true}}, {line("Hello")}},
        {"lines_before_the_question_go_first",
         {{"Welcome\r\nName: ", {}, true}},
         {line("Welcome"), prompt("Name: ")}},
        {"a_second_send_gives_nothing_more",
         {{"Name: ", {}, true}, {"", {}, true}},
         {prompt("Name: ")}},
        {"text_shown_by_the_spell_is_not_shown_again",
         {{"Name: ", milliseconds(200), true}, {"Brin\r\n", {}}},
         {prompt("Name: "), line("Brin")}},
        {"unfinished_packet_stays_held",
         {{"Name: " + start_marker + "HP:5", {}, true}, {"|SP:3" + end_marker, {}}},
         {prompt("Name: "), line(packet("HP:5|SP:3"))}},
        {"crs_alone_stay_with_the_next_line",
         {{"[Hit Return to continue]\n\r", {}, true}, {"Rule two.\n", {}}},
         {line("[Hit Return to continue]"), line("\rRule two.")}},
        {"a_begun_start_marker_stays_held",
         {{"Name: \x1b[99", {}, true}, {"9zHP:5" + end_marker, {}}},
         {prompt("Name: "), line(packet("HP:5"))}},
    };
}

// The prefix must differ from the one used above for the same fixture, or the two sets of tests
// would share their names.
INSTANTIATE_TEST_SUITE_P(StreamFramerSend, QuietSpell, testing::ValuesIn(send_cases()),
                         [](const testing::TestParamInfo<QuietCase>& info) {
                             return info.param.name;
                         });

// When the quiet spell of what is held ends, as the reader's wait is cut to
// it: from the last text, never for what the spell would not give out.
struct DueCase {
    const char* name;
    // A pause of {} is zero. Only a pause before a later chunk moves the expected time.
    std::vector<TimedChunk> chunks;
    // Counted from the start of the stream, not from the last chunk: "Na", a pause of 150 ms and
    // "me: " give 150 + 200 = 350.
    long long due;  // ms of the stream after the last chunk; -1: none
};

// A fixture of its own because its rows state a time and no events.
class QuietDue : public testing::TestWithParam<DueCase> {};

// A reader that sleeps until this time must neither wake for text that would stay held nor sleep
// past text that would go out, so the due time has to follow the same rules as the spell itself.
TEST_P(QuietDue, EndsWhenTheSpellWouldGiveTheTextOut) {
    const DueCase& row = GetParam();
    const Framed framed =
        feed_timed_and_flush<StreamFramer>(row.chunks, StreamFramer::default_held_limit);
    // The last entry is the state after the last chunk. back() needs a list that is not empty, so
    // a row must feed at least one chunk.
    EXPECT_EQ(framed.quiet_due.back(), row.due);
    EXPECT_EQ(feed_timed_and_flush<ReferenceFramer>(row.chunks, StreamFramer::default_held_limit)
                  .quiet_due,
              framed.quiet_due)
        << "the reference disagrees";
}

// The last two rows differ only in "Name: " before the begun marker. Alone, "\x1b[99" has no due
// time because the spell would keep it; with text in front there is something to give out, so the
// spell ends at 200. A prompt already handed over leaves nothing held, hence -1.
INSTANTIATE_TEST_SUITE_P(
    StreamFramer, QuietDue,
    testing::Values(DueCase{"question", {{"Name: ", {}}}, 200},
                    DueCase{"nothing_held", {{"Hello\r\n", {}}}, -1},
                    DueCase{"prompt_given_out", {{"HP: 5/9 > ", {}}}, -1},
                    DueCase{"new_text_starts_it_again",
                            {{"Na", std::chrono::milliseconds(150)}, {"me: ", {}}},
                            350},
                    DueCase{"telnet_commands_are_no_text",
                            {{"Name: ", std::chrono::milliseconds(150)}, {"\xff\xf1", {}}},
                            200},
                    DueCase{"text_ending_in_cr", {{"Hello\r", {}}}, -1},
                    DueCase{"unfinished_packet", {{start_marker + "HP:5", {}}}, -1},
                    DueCase{"only_a_begun_start_marker", {{"\x1b[99", {}}}, -1},
                    DueCase{"text_before_a_begun_start_marker", {{"Name: \x1b[99", {}}}, 200}),
    [](const testing::TestParamInfo<DueCase>& info) { return std::string(info.param.name); });

// The player answers a question before its quiet spell is over, at every
// millisecond of it, and once it is over: the question goes out whole, once,
// and the reply is text of its own.
TEST(StreamFramerSend, AnAnswerAtAnyPointOfTheSpellKeepsQuestionAndReplyApart) {
    // Ends in "? " and holds no "HP:", so feeding it yields nothing by itself and the spell or the
    // send has to hand it over.
    const std::string question = "By what name do you wish to be known? ";
    const std::string reply = "Did I get that right, Brin (Y/N)? ";
    // A fixed time point instead of the clock: the framer is told the time in each call, so the
    // test neither sleeps nor depends on the machine's speed.
    const std::chrono::steady_clock::time_point start{};
    // Covers both sides of the 200 ms spell. Up to 199 the send hands over the question; from 200
    // on the quiet call has already done so, and the send must add nothing.
    for (int at = 0; at <= 250; ++at) {
        const auto sent = start + std::chrono::milliseconds(at);
        // A new framer for each point in time, so no held text or spell carries over from the
        // round before.
        StreamFramer framer;
        std::vector<Event> events;
        append_events(events, framer.feed(question, start));
        // The reader's tick just before it learns of the send.
        append_events(events, framer.quiet(sent));
        append_events(events, framer.command_sent());
        // If any of the question were still held here, the reply would be joined to it.
        EXPECT_FALSE(framer.holding());
        const auto replied = sent + std::chrono::milliseconds(1);
        append_events(events, framer.feed(reply, replied));
        // The reply has no line end either, so it needs a full spell of its own, counted from its
        // own arrival.
        append_events(events, framer.quiet(replied + StreamFramer::quiet_spell));
        EXPECT_EQ(events, (std::vector<Event>{prompt(question), prompt(reply)}))
            << "sent " << at << " ms after the question";
    }
}

// A question that came in several reads is held whole, its spell counted from
// its last part, and goes out whole at the send, wherever the reads cut it.
TEST(StreamFramerSend, AQuestionSplitAcrossReadsGoesOutWhole) {
    const std::string question = "Do you want ANSI colour (Y/n)? ";
    const std::chrono::steady_clock::time_point start{};
    const auto later = start + std::chrono::milliseconds(120);
    // Runs from 1 to size - 1, so neither part is empty.
    for (std::size_t cut = 1; cut < question.size(); ++cut) {
        StreamFramer framer;
        EXPECT_TRUE(framer.feed(question.substr(0, cut), start).empty());
        EXPECT_TRUE(framer.feed(question.substr(cut), later).empty());
        // This is 220 ms after the first part but only 100 ms after the second. A spell counted
        // from the first part would have ended at 200 ms and given the question out here.
        EXPECT_TRUE(framer.quiet(later + StreamFramer::quiet_spell / 2).empty())
            << "cut at " << cut;
        EXPECT_EQ(framer.quiet_due(), later + StreamFramer::quiet_spell) << "cut at " << cut;
        // Sent before the spell is over, so the whole question has to come from command_sent, as
        // one prompt and not one for each read.
        EXPECT_EQ(to_events(framer.command_sent()), std::vector<Event>{prompt(question)})
            << "cut at " << cut;
    }
}

// A packet cut at any place, with or without a quiet spell between the two
// halves, arrives as one line, whole: a first half is never a prompt even
// when it holds "HP:" or ends with "> ".
TEST(StreamFramerPacketCuts, EveryCutPointKeepsThePacketWhole) {
    // The body holds "HP:" more than once and a "> " in the middle, so many first halves look like
    // a prompt by one rule or the other.
    const std::string whole = packet("HP:37|MAXHP:50|SP:12> |MAXSP:40");
    // The packet alone, after a prompt, and as a complete line: three surroundings that lead to it
    // being recognised in different ways.
    const std::vector<std::string> streams = {whole, "HP: 5/9 > " + whole, whole + "\r\n"};
    for (const std::string& stream : streams) {
        for (std::size_t cut = 1; cut < stream.size(); ++cut) {
            // 300 ms is longer than the spell, so with that pause the spell ends while only the
            // first half is held.
            for (const auto pause :
                 {std::chrono::milliseconds(0), std::chrono::milliseconds(300)}) {
                const std::vector<TimedChunk> chunks = {{stream.substr(0, cut), pause},
                                                        {stream.substr(cut), pause}};
                const auto events =
                    feed_timed_and_flush<StreamFramer>(chunks, StreamFramer::default_held_limit)
                        .events;
                // Asks for the packet exactly once and leaves the other events open, because they
                // vary with the cut: the prompt "HP: 5/9 > " may itself come out in two parts. The
                // comparison with the reference below checks the full list.
                EXPECT_EQ(std::count(events.begin(), events.end(), line(whole)), 1)
                    << testing::PrintToString(line(stream)) << " cut at " << cut << ", paused "
                    << pause.count() << " ms";
                EXPECT_EQ(events, feed_timed_and_flush<ReferenceFramer>(
                                      chunks, StreamFramer::default_held_limit)
                                      .events)
                    << "cut at " << cut;
            }
        }
    }
}

// Text without a line end goes out as a line once it reaches the limit, so
// a server that never sends LF cannot grow the held text without bound.
TEST(StreamFramerHeldLimit, HeldTextReachingTheLimitIsALine) {
    // A limit of 16 bytes keeps the cases short enough to count by hand.
    StreamFramer framer(16);
    // Exactly 16 characters: reaching the limit is enough, it need not be passed.
    EXPECT_EQ(to_events(framer.feed("0123456789abcdef")),
              std::vector<Event>{line("0123456789abcdef")});
    // One character short of the limit, so the text stays held for the next feed.
    EXPECT_TRUE(framer.feed("0123456789abcde").empty());
    // The held 15 characters and "fXY" make 18, over the limit, yet they come out as one line,
    // because line ends are looked for before the limit is applied.
    EXPECT_EQ(to_events(framer.feed("fXY\r\n")), std::vector<Event>{line("0123456789abcdefXY")})
        << "a line end in the same chunk comes first";
    // The whole run of 20 goes out as one line: the limit decides when text is handed over, not
    // how long a line may be. The echo event still comes first, in stream order.
    EXPECT_EQ(to_events(framer.feed("\xff\xfb\x01" + std::string(20, 'x'))),
              (std::vector<Event>{echo_on(), line(std::string(20, 'x'))}));
}

TEST(StreamFramerHeldLimit, AClearedLongTextGivesItsMemoryBack) {
    HeldText held;
    // Asks for the room first and only then counts it as held. The returned value is discarded
    // because only the size of the block matters here, not its bytes.
    static_cast<void>(held.room_for(std::size_t{1} << 20));
    held.grow_by(std::size_t{1} << 20);
    held.clear();
    // Called after clear, when no held text needs the block any more; the capacity must then be
    // zero.
    held.release_large_block();
    EXPECT_EQ(held.capacity(), 0u);
    static_cast<void>(held.room_for(100));
    held.grow_by(100);
    held.clear();
    held.release_large_block();
    // Keeping a small block spares a new allocation for each short text.
    EXPECT_GT(held.capacity(), 0u) << "a small block is kept for the next text";
}

// Streams built from the pieces the framing rules care about, in random
// order, cut at random: the places where markers, line ends, prompts and
// telnet commands meet are where an incremental framer can go wrong.
std::string random_stream(std::mt19937& random) {
    // Markers and commands appear whole and in parts, so they also form by chance across pieces:
    // "\x1b" then "[999z" is a start marker, and "\xff", "\xfb", "\x01" is WILL ECHO. A lone
    // "\xff\xfd" takes the next byte as its option, and "\xff\xfa" swallows what follows up to an
    // "\xff\xf0".
    static const std::vector<std::string> pieces = {start_marker,
                                                    end_marker,
                                                    "HP:",
                                                    "> ",
                                                    "\r",
                                                    "\n",
                                                    "\r\n",
                                                    "\xff",
                                                    "\x80",
                                                    "\x1b",
                                                    "[999z",
                                                    "[998z",
                                                    "H",
                                                    "P:",
                                                    ">",
                                                    " ",
                                                    "text",
                                                    "\x1b[0m",
                                                    "\xc3\xa9",
                                                    "\xe2\x82",
                                                    "\xac",
                                                    "\xf0\x9f\x98\x80",
                                                    "\xff\xf9",
                                                    "\xff\xef",
                                                    "\xff\xfb\x01",
                                                    "\xff\xfc\x01",
                                                    "\xff\xfd",
                                                    "\xfb",
                                                    "\x01",
                                                    "\xff\xfa",
                                                    "\xff\xf0",
                                                    "\xf0",
                                                    "\xff\xff",
                                                    "\xfa"};
    // Both ends of the range are included, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // Zero is allowed, so some streams are empty.
    std::uniform_int_distribution<int> count(0, 40);
    std::string stream;
    // The count is drawn once, before the pieces, and the loop then counts it down.
    for (int n = count(random); n > 0; --n) {
        stream += pieces[pick(random)];
    }
    return stream;
}

// Each stream is checked twice: cut at random without pauses, then with the same cuts plus pauses,
// sends and, in every other round, a small held limit.
TEST(StreamFramerRandomStreams, MatchReference) {
    std::mt19937 random(2024);
    for (int i = 0; i < 3000; ++i) {
        const std::string stream = random_stream(random);
        const auto chunks = random_split(stream, random, 1 + i % 16);
        // ASSERT stops at the first stream that differs, since one fault would otherwise be
        // reported for a great many of the 3000.
        ASSERT_EQ(feed_and_flush<StreamFramer>(chunks), feed_and_flush<ReferenceFramer>(chunks))
            << "stream " << testing::PrintToString(line(stream));
        // Quiet spells and commands sent between the chunks, and a held limit
        // the streams reach.
        const auto timed = with_random_pauses(chunks, random);
        // Even rounds keep the default limit. Odd rounds use a small one: i = 1 gives 9, i = 23
        // gives 31 and i = 25 gives 9 again, short enough for a stream of up to 40 pieces to
        // reach.
        const std::size_t limit = i % 2 == 0 ? StreamFramer::default_held_limit : 8 + i % 24;
        // Compares the due times along with the events, so a wrong time shows even when the events
        // happen to be the same.
        ASSERT_EQ(feed_timed_and_flush<StreamFramer>(timed, limit),
                  feed_timed_and_flush<ReferenceFramer>(timed, limit))
            << "stream " << testing::PrintToString(line(stream)) << " with pauses, limit " << limit;
    }
}

}  // namespace
