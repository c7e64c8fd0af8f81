// What screen readers get from the console: its text, the selection, and one
// text-inserted event per poll pass.
#include <gtest/gtest.h>

#include <QAccessible>
#include <vector>

#include "app/console/console_view.h"
#include "support/client_fixture.h"
#include "support/qt_printers.h"

namespace {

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
    ConsoleAccessibility() {
        console()->accessibility_events = [this](QAccessibleEvent& event) {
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
    ASSERT_EQ(inserted, (std::vector<Inserted>{{0, "before\n"}}));
    inserted.clear();
    {
        const ConsoleView::Batch pass(*console());
        for (int i = 0; i < 100; ++i) {
            client->add_output_ansi("\x1b[32mline " + std::to_string(i) + "\n");
        }
        EXPECT_TRUE(inserted.empty()) << "announced before the pass ended";
    }
    ASSERT_EQ(inserted.size(), 1u);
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
    EXPECT_EQ(inserted[0].text.size(), ConsoleView::most_announced);
    EXPECT_EQ(inserted[0].text, text.substr(text.size() - ConsoleView::most_announced));
    EXPECT_EQ(static_cast<std::size_t>(inserted[0].position),
              text.size() - ConsoleView::most_announced);
}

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
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.boundary, &start, &end).toStdString(), c.expected)
            << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.start + static_cast<int>(c.expected.size())) << c.name;
    }
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textBeforeOffset(20, QAccessible::LineBoundary, &start, &end),
              "You hit the orc.\n");
    EXPECT_EQ(text->textAfterOffset(20, QAccessible::LineBoundary, &start, &end), "last");
}

// Offsets count UTF-16 code units, as a QString does: one for each
// character, two for one past U+FFFF.
TEST_F(ConsoleAccessibility, OffsetsCountCharactersNotBytes) {
    const std::string line = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xe2\x94\x80\xe2\x94\x80";
    client->process_line(line);
    QAccessibleTextInterface* text = text_interface();
    const QString expected = QString::fromUtf8(line + "\n");
    ASSERT_EQ(text->characterCount(), expected.size());
    EXPECT_EQ(text->text(0, text->characterCount()), expected);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0], (Inserted{0, line + "\n"}));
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
    text->setSelection(0, 4, 9);
    EXPECT_EQ(console()->selected_text(), " \xe2\x82\xac \xf0\x9f\x98\x80");
    const QRect cell = text->characterRect(7);
    ASSERT_TRUE(cell.isValid());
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

}  // namespace
