/*
 * Presents a ConsoleView to screen readers through Qt's accessibility interfaces. Offsets count
 * from the start of the view's AccessibleTextWindow: an incoming one becomes a TextPosition
 * through position_at, the view or its scrollback is asked about that position, and results go
 * back through offset_of. Since the window slides as text arrives, an offset is only good for the
 * window as it stands at the call. textAtOffset finds the boundaries, and the functions for the
 * text before and after are built on it.
 */
#include "app/console/console_accessible.h"

#include <algorithm>

#include "app/console/characters.h"
#include "app/console/console_view.h"
#include "app/console/word_bounds.h"

namespace {

// Qt offers objects of other classes here too; nullptr leaves them to other factories.
QAccessibleInterface* console_factory(const QString& /*class_name*/, QObject* object) {
    if (auto* view = qobject_cast<ConsoleView*>(object)) {
        return new ConsoleAccessible(view);
    }
    return nullptr;
}

// Offsets within the window fit an int.
int offset_int(std::uint64_t offset) {
    return static_cast<int>(offset);
}

// A negative offset counts as 0; a plain cast would make it a huge one.
std::uint64_t unsigned_offset(int offset) {
    return static_cast<std::uint64_t>(std::max(0, offset));
}

}  // namespace

void install_console_accessibility() {
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(console_factory);
        return true;
    }();
    (void)installed;
}

ConsoleAccessible::ConsoleAccessible(ConsoleView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

ConsoleView* ConsoleAccessible::view() const {
    // The cast holds because the constructor takes nothing but a ConsoleView.
    return static_cast<ConsoleView*>(object());
}

const AccessibleTextWindow& ConsoleAccessible::text_window() const {
    return view()->accessible_text();
}

QAccessible::State ConsoleAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The role is EditableText, so this flag is what says that the text cannot be edited.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void* ConsoleAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // Cast before it becomes a void pointer: the text interface is a base of its own, and its
        // address may differ from `this`.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void ConsoleAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // Without a selection, or for an index other than 0, both offsets stay 0. Ends outside the
    // window move to its nearer end, so a selection wholly in older text is reported as empty, at
    // 0.
    const std::optional<TextRange> range = view()->selection();
    if (selectionIndex == 0 && range) {
        *startOffset = offset_int(text_window().offset_of(range->begin));
        *endOffset = offset_int(text_window().offset_of(range->end));
    }
}

int ConsoleAccessible::selectionCount() const {
    return view()->selection() ? 1 : 0;
}

void ConsoleAccessible::addSelection(int startOffset, int endOffset) {
    // There is one selection at most, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void ConsoleAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        view()->clear_selection();
    }
}

void ConsoleAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) {
        return;
    }
    view()->select({text_window().position_at(unsigned_offset(startOffset)),
                    text_window().position_at(unsigned_offset(endOffset))});
}

// No caret: a screen reader starts at the newest text, or where the player
// selected.
int ConsoleAccessible::cursorPosition() const {
    const std::optional<TextRange> range = view()->selection();
    return range ? offset_int(text_window().offset_of(range->end)) : characterCount();
}

// The position is not kept, as there is no caret to move: the selection goes, because
// cursorPosition would report its end, and the view scrolls to the place asked for.
void ConsoleAccessible::setCursorPosition(int position) {
    const TextPosition at = text_window().position_at(unsigned_offset(position));
    view()->clear_selection();
    view()->show_position(at);
}

// Offsets count UTF-16 code units, as a QString does.
QString ConsoleAccessible::text(int startOffset, int endOffset) const {
    const std::string text =
        text_window().text_between(unsigned_offset(startOffset), unsigned_offset(endOffset));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int ConsoleAccessible::characterCount() const {
    return offset_int(text_window().unit_size());
}

// Every boundary is found within the offset's line, so a screen reader's
// question costs a line, not the whole text.
QString ConsoleAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const int count = characterCount();
    const TextPosition at = text_window().position_at(unsigned_offset(offset));
    const std::string_view line = view()->scrollback().line(at.line).text;
    // Columns are bytes and offsets are units, so each bound found in the line has to be
    // converted. A column before the window's start gives 0.
    const auto unit_at = [&](std::size_t column) {
        return text_window().offset_of({at.line, column});
    };
    // These bounds are the answer for CharBoundary. With a line "ab" at offset 10, offset 11 gives
    // 11 to 12, and offset 12, its LF, gives 12 to 13, or an empty 12 to 12 where the text ends
    // there.
    std::uint64_t begin = unit_at(at.column);
    // A character, or the LF at the line's end.
    std::uint64_t end = at.column < line.size()
                            ? unit_at(at.column + character_length(line, at.column))
                            : std::min<std::uint64_t>(begin + 1, count);
    switch (boundaryType) {
        case QAccessible::CharBoundary:
            break;
        case QAccessible::WordBoundary: {
            const auto [first, last] = word_bounds(line, at.column);
            begin = unit_at(first);
            end = unit_at(last);
            break;
        }
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::LineBoundary:
            // Sentences and paragraphs are answered as lines. A line "abc" at offset 10 gives 10
            // to 14, or 10 to 13 when it is the last and has no LF.
            begin = unit_at(0);
            // With its LF, as a line is read.
            end = std::min<std::uint64_t>(unit_at(line.size()) + 1, count);
            break;
        case QAccessible::NoBoundary:
            begin = 0;
            end = count;
            break;
    }
    *startOffset = offset_int(begin);
    *endOffset = offset_int(end);
    return this->text(*startOffset, *endOffset);
}

QString ConsoleAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    // Finds the piece that holds the offset; the unit before its start then belongs to the piece
    // wanted. For a line starting at 10, that is offset 9, the LF of the line before.
    textAtOffset(offset, boundaryType, &start, &end);
    if (start == 0) {
        *startOffset = 0;
        *endOffset = 0;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString ConsoleAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    // `end` is the first unit after the piece, so at the count nothing follows, and an empty range
    // at the text's end is returned.
    if (end >= characterCount()) {
        *startOffset = characterCount();
        *endOffset = characterCount();
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

QRect ConsoleAccessible::characterRect(int offset) const {
    const TextPosition at = text_window().position_at(unsigned_offset(offset));
    // The view answers in viewport coordinates, while Qt's interface wants screen ones; a position
    // with no rectangle gives an empty one.
    const std::optional<QRect> rect = view()->character_rect(at);
    if (!rect) {
        return {};
    }
    return {view()->viewport()->mapToGlobal(rect->topLeft()), rect->size()};
}

int ConsoleAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local)) {
        return -1;
    }
    // Older text than the window's is not in the accessible text.
    const TextPosition at = view()->position_at(local);
    // Without this test offset_of would move an older position to 0, and the window's first
    // character would be reported for a point that is not on it.
    return at < text_window().start() ? -1 : offset_int(text_window().offset_of(at));
}

void ConsoleAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    view()->show_position(text_window().position_at(unsigned_offset(startIndex)));
}

// The colour of the run that holds the offset.
QString ConsoleAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const TextPosition at = text_window().position_at(unsigned_offset(offset));
    const LineView line = view()->scrollback().line(at.line);
    const auto unit_at = [&](std::size_t column) {
        return offset_int(text_window().offset_of({at.line, column}));
    };
    *startOffset = unit_at(0);
    *endOffset = unit_at(line.text.size());
    // A run ends where the next one starts, the last at the line's end. With runs at 0 and 6 in a
    // line of 10 bytes, column 7 is in the second, from 6 to 10.
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        const std::size_t end =
            i + 1 < line.runs.size() ? line.runs[i + 1].start : line.text.size();
        if (at.column >= line.runs[i].start && at.column < end) {
            *startOffset = unit_at(line.runs[i].start);
            *endOffset = unit_at(end);
            const QColor colour = view()->styles().colour(line.runs[i]);
            return QString("fg-color:%1,%2,%3;")
                .arg(colour.red())
                .arg(colour.green())
                .arg(colour.blue());
        }
    }
    // Reached for the LF at a line's end and for an empty line, which no run holds: the offsets
    // still span the line, and no colour is given.
    return {};
}
