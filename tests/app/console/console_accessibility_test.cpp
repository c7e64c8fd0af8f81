// What screen readers get from the console: its newest text, the selection,
// and per poll pass one text-removed event for what left that text and one
// text-inserted event for what came.
#include <gtest/gtest.h>

#include <QAccessible>
#include <algorithm>
#include <vector>

#include "app/console/console_view.h"
#include "app/console/console_view_support.h"
#include "support/client_fixture.h"
#include "support/qt_printers.h"

namespace {

// The position counts UTF-16 units, as the event reports it, while the text is kept as UTF-8 for
// easy comparison with literals.
struct Inserted {
    int position;
    std::string text;
    bool operator==(const Inserted&) const = default;
};

void PrintTo(const Inserted& inserted, std::ostream* os) {
    *os << inserted.position << ": \"" << inserted.text << '"';
}

class ConsoleAccessibility : public ClientFixture {
  protected:
    // Records insertions and ignores other events. The type is checked first because the
    // static_cast is valid for a text-inserted event alone.
    ConsoleAccessibility() {
        console()->accessibility_events = [this](QAccessibleEvent& event) {
            if (event.type() == QAccessible::TextInserted) {
                const auto& insert = static_cast<QAccessibleTextInsertEvent&>(event);
                inserted.push_back({insert.changePosition(), insert.textInserted().toStdString()});
            }
        };
    }

    ConsoleView* console() const { return find<ConsoleView>("output"); }
    // Qt keeps the interface in its own cache and owns it, so the tests must not delete it.
    QAccessibleInterface* accessible() const {
        return QAccessible::queryAccessibleInterface(console());
    }
    QAccessibleTextInterface* text_interface() const {
        QAccessibleTextInterface* text = accessible()->textInterface();
        EXPECT_NE(text, nullptr);
        return text;
    }
    std::string all_text() const {
        return text_interface()->text(0, text_interface()->characterCount()).toStdString();
    }

    std::vector<Inserted> inserted;
};

TEST_F(ConsoleAccessibility, TheAccessibleTextIsWhatWasAppended) {
    client->add_output_ansi("\x1b[1;31mHello\x1b[0m world\n");
    // The carriage return stays in the text, both escape sequences leave no trace, and
    // process_line ends the line itself. The prompt added last has no newline and so stays an open
    // line.
    client->process_line("a\rb\x1b[m c\x1b[2K");
    client->add_output("[Debug mode disabled]\n", ColourTag::debug);
    client->add_output_ansi("HP: 5/9 > ");
    EXPECT_EQ(all_text(), "Hello world\na\rb c\n[Debug mode disabled]\nHP: 5/9 > ");
}

TEST_F(ConsoleAccessibility, AReadOnlyMultiLineTextNamedForWhatItIs) {
    EXPECT_EQ(accessible()->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible()->text(QAccessible::Name), "Game output");
    EXPECT_TRUE(accessible()->state().readOnly);
    EXPECT_TRUE(accessible()->state().multiLine);
}

TEST_F(ConsoleAccessibility, OneTextInsertedEventPerPass) {
    client->add_output("before\n");
    // Without a Batch around it, a single add_output is announced at once.
    ASSERT_EQ(inserted, (std::vector<Inserted>{{0, "before\n"}}));
    inserted.clear();
    {
        // The events are held until this object is destroyed, so the inner braces decide when the
        // pass ends.
        const ConsoleView::Batch pass(*console());
        for (int i = 0; i < 100; ++i) {
            client->add_output_ansi("\x1b[32mline " + std::to_string(i) + "\n");
        }
        EXPECT_TRUE(inserted.empty()) << "announced before the pass ended";
    }
    ASSERT_EQ(inserted.size(), 1u);
    // The new text starts after the 7 characters of "before\n".
    EXPECT_EQ(inserted[0].position, 7);
    EXPECT_EQ(inserted[0].text, all_text().substr(7));
    inserted.clear();
    { const ConsoleView::Batch pass(*console()); }
    EXPECT_TRUE(inserted.empty()) << "a pass without text announces nothing";
}

// More than is announced at once: the accessible text is the newest whole
// lines within it, all announced.
TEST_F(ConsoleAccessibility, AFloodAnnouncesItsNewestText) {
    {
        const ConsoleView::Batch pass(*console());
        for (int i = 0; i < 20'000; ++i) {
            client->add_output("line " + std::to_string(i) + "\n");
        }
    }
    ASSERT_EQ(inserted.size(), 1u);
    const std::string text = all_text();
    EXPECT_EQ(inserted[0], (Inserted{0, text}));
    EXPECT_LE(text.size(), ConsoleView::most_announced);
    // The longest line takes 11 characters. A gap of 11 or more below the cap would have had room
    // for another whole line.
    EXPECT_GT(text.size(), ConsoleView::most_announced - std::string("line 19999\n").size());
    EXPECT_TRUE(text.starts_with("line ")) << "not a whole line";
    EXPECT_TRUE(text.ends_with("\nline 19999\n"));
}

// The lines start at offsets 0, 17 and 32. Offset 20 is the space after "The", and offset 22 is
// the "r" of the "orc" that starts at 21.
TEST_F(ConsoleAccessibility, LinesWordsAndCharactersAtAnOffset) {
    client->add_output("You hit the orc.\nThe orc flees.\nlast");
    QAccessibleTextInterface* text = text_interface();
    const struct {
        const char* name;
        int offset;
        QAccessible::TextBoundaryType boundary;
        std::string expected;
        int start;
    } cases[] = {
        {"line_with_its_end", 20, QAccessible::LineBoundary, "The orc flees.\n", 17},
        {"last_line", 33, QAccessible::LineBoundary, "last", 32},
        {"word", 22, QAccessible::WordBoundary, "orc", 21},
        {"character", 4, QAccessible::CharBoundary, "h", 4},
        {"everything", 5, QAccessible::NoBoundary, "You hit the orc.\nThe orc flees.\nlast", 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows up a call that leaves the bounds unset, as 0 is a valid start.
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &start, &end).toStdString(), c.expected)
            << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        // The text is ASCII, so its size in bytes is also its length in offsets.
        EXPECT_EQ(end, c.start + static_cast<int>(c.expected.size())) << c.name;
    }
    int start = -1;
    int end = -1;
    // Offset 20 lies in the middle line, so the lines before and after it are the first and the
    // last.
    EXPECT_EQ(text->textBeforeOffset(20, QAccessible::LineBoundary, &start, &end),
              "You hit the orc.\n");
    EXPECT_EQ(text->textAfterOffset(20, QAccessible::LineBoundary, &start, &end), "last");
}

// Offsets count UTF-16 code units, as a QString does: one for each
// character, two for one past U+FFFF.
TEST_F(ConsoleAccessibility, OffsetsCountCharactersNotBytes) {
    // In UTF-16 units the accented word takes 0 to 3, the three-byte character 5, the surrogate
    // pair 7 and 8, and the two box-drawing characters 10 and 11. With the newline that makes 13
    // units, against 22 bytes.
    const std::string line = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe2\x94\x80\xe2\x94\x80";
    client->process_line(line);
    QAccessibleTextInterface* text = text_interface();
    const QString expected = QString::fromUtf8(line + "\n");
    ASSERT_EQ(text->characterCount(), expected.size());
    EXPECT_EQ(text->text(0, text->characterCount()), expected);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0], (Inserted{0, line + "\n"}));
    // The end is written out for each case, since here the size of the expected UTF-8 text does
    // not give its length in units.
    const struct {
        const char* name;
        int offset;
        QAccessible::TextBoundaryType boundary;
        std::string expected;
        int start;
        int end;
    } cases[] = {
        {"two_byte_character", 3, QAccessible::CharBoundary, "\xc3\xa9", 3, 4},
        {"three_byte_character", 5, QAccessible::CharBoundary, "\xe2\x82\xac", 5, 6},
        {"surrogate_pair", 7, QAccessible::CharBoundary, "\xf0\x9f\x98\x80", 7, 9},
        {"inside_the_pair", 8, QAccessible::CharBoundary, "\xf0\x9f\x98\x80", 7, 9},
        {"after_the_pair", 9, QAccessible::CharBoundary, " ", 9, 10},
        {"accented_word", 1, QAccessible::WordBoundary, "caf\xc3\xa9", 0, 4},
        {"box_drawing_word", 11, QAccessible::WordBoundary, "\xe2\x94\x80\xe2\x94\x80", 10, 12},
        {"the_line", 6, QAccessible::LineBoundary, line + "\n", 0, 13},
    };
    for (const auto& c : cases) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &start, &end),
                  QString::fromUtf8(c.expected))
            << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
    // The end offset is exclusive: 4 to 9 takes in both halves of the pair at 7 and 8 and leaves
    // out the space after it.
    text->setSelection(0, 4, 9);
    EXPECT_EQ(console()->selected_text(), " \xe2\x82\xac \xf0\x9f\x98\x80");
    const QRect cell = text->characterRect(7);
    ASSERT_TRUE(cell.isValid());
    // The point lies one pixel in from the left edge and halfway down, so it is inside the cell
    // and not on its border.
    EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)), 7);
}

TEST_F(ConsoleAccessibility, TheSelectionBothWays) {
    client->add_output("You hit the orc.\nThe orc flees.\n");
    QAccessibleTextInterface* text = text_interface();
    text->setSelection(0, 4, 7);
    EXPECT_EQ(console()->selected_text(), "hit");
    console()->select({{0, 12}, {1, 3}});
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), "orc.\nThe");
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}

TEST_F(ConsoleAccessibility, WhereACharacterIsDrawn) {
    client->add_output("You hit the orc.\n");
    QAccessibleTextInterface* text = text_interface();
    const QRect cell = text->characterRect(4);
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)), 4);
}

// A screen reader's copy of the console's text, kept by the events alone.
struct ReaderCopy {
    // Applies one event as a screen reader would, checking it against the copy first. A removal
    // has to name exactly the text at the start of the copy and come before the batch's
    // insertions. The caller clears inserted_in_batch after each pass; otherwise the next pass's
    // removal would be reported as out of order.
    void apply(QAccessibleEvent& event) {
        if (event.type() == QAccessible::TextRemoved) {
            const auto& removal = static_cast<QAccessibleTextRemoveEvent&>(event);
            const QString removed = removal.textRemoved();
            EXPECT_EQ(removal.changePosition(), 0);
            EXPECT_EQ(text.mid(removal.changePosition(), removed.size()), removed);
            EXPECT_TRUE(inserted_in_batch.isEmpty()) << "removed after an insertion";
            text.remove(removal.changePosition(), removed.size());
            largest = std::max(largest, removed.size());
            ++removals;
        } else if (event.type() == QAccessible::TextInserted) {
            const auto& insertion = static_cast<QAccessibleTextInsertEvent&>(event);
            // QString::insert pads with spaces when the position is past the end, so a wrong
            // position is caught here before it alters the copy.
            EXPECT_LE(insertion.changePosition(), text.size());
            text.insert(insertion.changePosition(), insertion.textInserted());
            inserted_in_batch += insertion.textInserted();
            largest = std::max(largest, insertion.textInserted().size());
        } else if (event.type() == QAccessible::TextUpdated) {
            ADD_FAILURE() << "the whole text would be sent";
        }
    }

    // Kept as a QString so that event positions, which count UTF-16 units, index it directly.
    QString text;
    QString inserted_in_batch;
    // The longest text carried by one event, removed or inserted, over the whole life of the copy.
    qsizetype largest = 0;
    int removals = 0;
};

// A line of about 40 characters, some past U+FFFF.
std::string numbered_line(int number) {
    // Both endings take 11 bytes, but the accented one is 8 units long and the plain one 11. Code
    // that counted bytes for units would drift by 3 on every fifth line.
    return "line " + std::to_string(number) +
           (number % 5 == 0 ? " caf\xc3\xa9 \xf0\x9f\x98\x80" : " plain text") +
           " padding to forty\n";
}

struct ReaderCase {
    const char* name;
    ScrollbackLimits limits;
    int batches;
    int lines_per_batch;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

// The first case appends 12 * 800 = 9,600 lines. The second appends 18,000 lines of at least 35
// bytes, far beyond its storage of 65,536. The last appends nothing and so must leave both copies
// empty.
const ReaderCase reader_cases[] = {
    // Past the window in batches it takes whole.
    {"slides", {}, 12, 800},
    // The bound drops lines the window holds.
    {"drops_at_a_small_bound", {.storage = 64 << 10, .block = 4 << 10}, 60, 300},
    {"batches_past_the_cap", {}, 4, 5000},
    {"empty_batches", {}, 3, 0},
};

class ConsoleReaderCopy : public testing::TestWithParam<ReaderCase> {};

// After every pass a screen reader that applied the events holds exactly the
// accessible text, and no event carries more than the window.
TEST_P(ConsoleReaderCopy, KeptByTheEventsAlone) {
    const ReaderCase& c = GetParam();
    ConsoleView view(nullptr, c.limits);
    ReaderCopy copy;
    view.accessibility_events = [&copy](QAccessibleEvent& event) { copy.apply(event); };
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    int number = 0;
    for (int batch = 0; batch < c.batches; ++batch) {
        {
            // The pass has to end before the copy is compared, hence the inner block: the events
            // go out as it closes.
            const ConsoleView::Batch pass(view);
            for (int i = 0; i < c.lines_per_batch; ++i) {
                view.append_text(numbered_line(number++), ColourTag::white);
            }
        }
        // A mismatch stops the test at the first bad pass, since later events would build on a
        // copy that is already wrong.
        ASSERT_EQ(copy.text, text->text(0, text->characterCount())) << "after pass " << batch;
        copy.inserted_in_batch.clear();
    }
    EXPECT_LE(copy.largest, static_cast<qsizetype>(ConsoleView::most_accessible));
    EXPECT_LE(text->characterCount(), static_cast<int>(ConsoleView::most_accessible));
    // A removal needs older text in the window, so the case without lines is left out. The counter
    // has moved past the last line appended, whose number is therefore number - 1.
    if (c.lines_per_batch > 0 && c.batches > 1) {
        EXPECT_GT(copy.removals, 0);
        EXPECT_TRUE(copy.text.endsWith(QString::fromUtf8(numbered_line(number - 1))));
    }
}

INSTANTIATE_TEST_SUITE_P(ConsoleAccessibility, ConsoleReaderCopy, testing::ValuesIn(reader_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Appends `lines` numbered lines from `number` on as one pass.
void add_pass(ConsoleView& view, int& number, int lines) {
    // The pass ends when the function returns, so callers can compare right after the call. The
    // counter is a reference and runs on from pass to pass, which keeps the lines distinct.
    const ConsoleView::Batch pass(view);
    for (int i = 0; i < lines; ++i) {
        view.append_text(numbered_line(number++), ColourTag::white);
    }
}

// The newest whole lines of those appended (the first `number`) within the
// window, none older than `first_held`.
QString newest_lines(int number, std::uint64_t first_held) {
    QString newest;
    for (int line = number - 1; line >= 0 && static_cast<std::uint64_t>(line) >= first_held;
         --line) {
        const QString text = QString::fromUtf8(numbered_line(line));
        if (newest.size() + text.size() > static_cast<qsizetype>(ConsoleView::most_accessible)) {
            break;
        }
        newest.prepend(text);
    }
    return newest;
}

// With nobody listening, the console keeps no copy of its newest text, even
// once asked for it: the next pass lets it go.
TEST(ConsoleUnheard, HoldsNoCopyOfItsNewestText) {
    // An active accessibility client would count as a listener, so the test first makes sure there
    // is none.
    ASSERT_FALSE(QAccessible::isActive());
    ConsoleView view;
    int number = 0;
    for (int pass = 0; pass < 20; ++pass) {
        add_pass(view, number, 1000);
    }
    EXPECT_EQ(view.accessible_text_bytes(), 0u);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    // Reading the text builds the window on demand, which is why the byte count is above zero
    // afterwards although nobody listens.
    EXPECT_EQ(text->text(0, text->characterCount()), newest_lines(number, 0));
    EXPECT_GT(view.accessible_text_bytes(), 0u);
    // One line is enough: the copy is let go when a pass ends, not when the reading is done.
    add_pass(view, number, 1);
    EXPECT_EQ(view.accessible_text_bytes(), 0u);
}

struct ListenLaterCase {
    const char* name;
    ScrollbackLimits limits;
    // Appended in passes of 500, so this should be a multiple of 500; 700 would append 1,000
    // lines.
    int lines_before;
};

void PrintTo(const ListenLaterCase& c, std::ostream* os) {
    *os << c.name;
}

const ListenLaterCase listen_later_cases[] = {
    {"after_more_than_the_window", {}, 20'000},
    {"after_drops_at_a_small_bound", {.storage = 64 << 10, .block = 4 << 10}, 5'000},
};

class ConsoleListenedToLater : public testing::TestWithParam<ListenLaterCase> {};

// A screen reader that starts after the text reads the newest of it, and
// from then on the events keep its copy; when it stops, the console lets
// its own copy go.
TEST_P(ConsoleListenedToLater, ReadsTheNewestTextThenKeepsItsCopy) {
    const ListenLaterCase& c = GetParam();
    ConsoleView view(nullptr, c.limits);
    int number = 0;
    for (int lines = 0; lines < c.lines_before; lines += 500) {
        add_pass(view, number, 500);
    }
    // The passes so far had no listener, so the window read below has to be built from the
    // scrollback.
    ASSERT_EQ(view.accessible_text_bytes(), 0u);

    ReaderCopy copy;
    view.accessibility_events = [&copy](QAccessibleEvent& event) { copy.apply(event); };
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    // Events tell only changes, so the copy has to begin with the full text. No pass may come
    // between this read and the start of the events, or the copy would miss its changes.
    copy.text = text->text(0, text->characterCount());
    const Scrollback& scrollback = view.scrollback();
    // Once lines were dropped, the first line of the scrollback is the notice about them, which
    // the window leaves out. The comparison adds 1 in that case: with a first line of 3000, the
    // oldest line allowed is 3001.
    EXPECT_EQ(copy.text,
              newest_lines(number, scrollback.first_line() + (scrollback.dropped_lines() > 0)));
    // These 9,600 further lines push out what the reader first read, so removals are applied to
    // text that was never announced by an event.
    for (int batch = 0; batch < 12; ++batch) {
        add_pass(view, number, 800);
        ASSERT_EQ(copy.text, text->text(0, text->characterCount())) << "after pass " << batch;
        copy.inserted_in_batch.clear();
    }
    EXPECT_GT(copy.removals, 0);
    EXPECT_LE(copy.largest, static_cast<qsizetype>(ConsoleView::most_accessible));

    // Taking the handler away releases nothing by itself; the pass that follows finds no listener
    // and lets the copy go.
    view.accessibility_events = nullptr;
    add_pass(view, number, 1);
    EXPECT_EQ(view.accessible_text_bytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ConsoleAccessibility, ConsoleListenedToLater,
                         testing::ValuesIn(listen_later_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Once older text than the window's is held, the selection, the caret and
// places on screen are told in the window's offsets.
class OlderThanTheWindow : public ConsoleViewFixture {
  protected:
    OlderThanTheWindow() {
        // Enough lines that the window cannot hold them all. The test asserts this before it
        // relies on it.
        add_lines(40'000);
        text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    }

    QAccessibleTextInterface* text = nullptr;
};

TEST_F(OlderThanTheWindow, OffsetsCountFromTheWindowsStart) {
    const TextPosition start = view.accessible_text().start();
    ASSERT_GT(start.line, 0u);
    EXPECT_EQ(start.column, 0u);
    int begin = -1;
    int end = -1;
    // The number in a line's text is its line in the scrollback, so the window's start position
    // tells what offset 0 must read.
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &begin, &end),
              QString::fromStdString("line " + std::to_string(start.line) + "\n"));
    EXPECT_EQ(begin, 0);
    text->setSelection(0, 0, 4);
    EXPECT_EQ(view.selected_text(), "line");
    // Starting before the window, it starts at the window's start.
    view.select({{0, 2}, {start.line, 4}});
    // The selection begins many lines earlier, so its start is reported as 0, while its end, at
    // column 4 of the window's first line, is offset 4. The caret is reported at that end.
    text->selection(0, &begin, &end);
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(text->cursorPosition(), 4);
    view.clear_selection();
    // With no selection, the caret is reported at the end of the text.
    EXPECT_EQ(text->cursorPosition(), text->characterCount());

    // The last line with its newline takes 11 characters, so it starts 11 before the end. The
    // round trip below then uses an offset that differs from the position in the whole text.
    const int last_line =
        text->characterCount() - static_cast<int>(std::string("line 39999\n").size());
    const QRect cell = text->characterRect(last_line);
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)), last_line);
    // Text on screen that is older than the window is no offset of it.
    view.show_position({1, 0});
    // The point is worked out after scrolling to the old line, as its place on screen depends on
    // that. Unlike a selection, a point is not moved to the window's nearer end: offset 0 would
    // name a character that is not there.
    const QPoint old_text = view.viewport()->mapToGlobal(point_before({1, 1}));
    EXPECT_EQ(text->offsetAtPoint(old_text), -1);
}

}  // namespace
