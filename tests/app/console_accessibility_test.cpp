// What screen readers get from the console: its text, the selection, and one
// text-inserted event per poll pass.
#include <gtest/gtest.h>

#include <QAccessible>
#include <vector>

#include "app/console_view.h"
#include "support/client_fixture.h"
#include "support/qt_printers.h"

namespace {

// A copy of what an insert event said, kept because the event itself is only lent to the handler.
struct Inserted {
    int position;
    std::string text;
    bool operator==(const Inserted&) const = default;
};

// GoogleTest finds this by the argument's namespace and prints readable values when a comparison
// fails.
void PrintTo(const Inserted& inserted, std::ostream* os) {
    *os << inserted.position << ": \"" << inserted.text << '"';
}

class ConsoleAccessibility : public ClientFixture {
  protected:
    // Hooks the console's event outlet before the test body runs, so each test sees every
    // insertion it causes.
    ConsoleAccessibility() {
        console()->accessibility_events = [this](QAccessibleEvent& event) {
            // The cast below is valid only for this event type, so other events must be left out
            // first.
            if (event.type() == QAccessible::TextInserted) {
                const auto& insert = static_cast<QAccessibleTextInsertEvent&>(event);
                inserted.push_back({insert.changePosition(), insert.textInserted().toStdString()});
            }
        };
    }

    ConsoleView* console() const { return find<ConsoleView>("output"); }
    QAccessibleInterface* accessible() const {
        return QAccessible::queryAccessibleInterface(console());
    }
    QAccessibleTextInterface* text_interface() const {
        QAccessibleTextInterface* text = accessible()->textInterface();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(text, nullptr);
        return text;
    }
    std::string all_text() const {
        return text_interface()->text(0, text_interface()->characterCount()).toStdString();
    }

    // Grows until a test clears it, so clear it before counting the events of a later step.
    std::vector<Inserted> inserted;
};

TEST_F(ConsoleAccessibility, TheAccessibleTextIsWhatWasAppended) {
    client->add_output_ansi("\x1b[1;31mHello\x1b[0m world\n");
    // process_line adds the line end itself and leaves the carriage return and the bare "\x1b[m"
    // in the text, whereas add_output_ansi above takes its colour codes out.
    client->process_line("a\rb\x1b[m c");
    client->add_output("[Debug mode disabled]\n", ColourTag::debug);
    client->add_output_ansi("HP: 5/9 > ");
    EXPECT_EQ(all_text(), "Hello world\na\rb\x1b[m c\n[Debug mode disabled]\nHP: 5/9 > ");
}

TEST_F(ConsoleAccessibility, AReadOnlyMultiLineTextNamedForWhatItIs) {
    EXPECT_EQ(accessible()->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible()->text(QAccessible::Name), "Game output");
    EXPECT_TRUE(accessible()->state().readOnly);
    EXPECT_TRUE(accessible()->state().multiLine);
}

TEST_F(ConsoleAccessibility, OneTextInsertedEventPerPass) {
    client->add_output("before\n");
    // With no batch open, the event comes during the append itself, with no wait.
    ASSERT_EQ(inserted, (std::vector<Inserted>{{0, "before\n"}}));
    inserted.clear();
    {
        // Holds the announcement back until the end of this scope; the hundred appends must then
        // come out as one event.
        const ConsoleView::Batch pass(*console());
        for (int i = 0; i < 100; ++i) {
            client->add_output_ansi("\x1b[32mline " + std::to_string(i) + "\n");
        }
        EXPECT_TRUE(inserted.empty()) << "announced before the pass ended";
    }
    ASSERT_EQ(inserted.size(), 1u);
    // "before\n" takes offsets 0 to 6, so the new text starts at 7.
    EXPECT_EQ(inserted[0].position, 7);
    EXPECT_EQ(inserted[0].text, all_text().substr(7));
    inserted.clear();
    { const ConsoleView::Batch pass(*console()); }
    EXPECT_TRUE(inserted.empty()) << "a pass without text announces nothing";
}

TEST_F(ConsoleAccessibility, AFloodAnnouncesItsNewestText) {
    {
        const ConsoleView::Batch pass(*console());
        for (int i = 0; i < 20'000; ++i) {
            client->add_output("line " + std::to_string(i) + "\n");
        }
    }
    ASSERT_EQ(inserted.size(), 1u);
    const std::string text = all_text();
    // About 209,000 characters are appended, but one event carries at most this many, taken from
    // the end.
    EXPECT_EQ(inserted[0].text.size(), ConsoleView::most_announced);
    EXPECT_EQ(inserted[0].text, text.substr(text.size() - ConsoleView::most_announced));
    // The position must move with the cut: it is where the announced tail starts, not where the
    // pass began to append. Byte counts match the accessible offsets here because the text is
    // plain ASCII.
    EXPECT_EQ(static_cast<std::size_t>(inserted[0].position),
              text.size() - ConsoleView::most_announced);
}

// The lines start at offsets 0, 17 and 32, since a line's newline counts as its last character.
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
        // Starts at -1, which no case expects, so an offset the call fails to set shows up.
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &start, &end).toStdString(), c.expected)
            << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        // The end is exclusive: "orc" starts at 21 and ends at 24.
        EXPECT_EQ(end, c.start + static_cast<int>(c.expected.size())) << c.name;
    }
    int start = -1;
    int end = -1;
    // Offset 20 is in the middle line, so before and after mean the whole neighbouring lines, not
    // the rest of its own.
    EXPECT_EQ(text->textBeforeOffset(20, QAccessible::LineBoundary, &start, &end),
              "You hit the orc.\n");
    EXPECT_EQ(text->textAfterOffset(20, QAccessible::LineBoundary, &start, &end), "last");
}

TEST_F(ConsoleAccessibility, TheSelectionBothWays) {
    client->add_output("You hit the orc.\nThe orc flees.\n");
    QAccessibleTextInterface* text = text_interface();
    // The first argument is the index of the selection; 4 to 7 are the offsets, with the end
    // exclusive.
    text->setSelection(0, 4, 7);
    EXPECT_EQ(console()->selected_text(), "hit");
    // The console takes line and column, the accessible side flat offsets: {0, 12} is 12 and {1,
    // 3} is 17 + 3 = 20.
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
    // One pixel in from the left edge and halfway down is inside the cell, so the lookup must
    // return the character whose rectangle was asked for.
    EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)), 4);
}

}  // namespace
