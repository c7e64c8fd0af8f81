#include "app/console/console_accessible.h"

#include <algorithm>
#include <climits>

#include "app/console/characters.h"
#include "app/console/console_view.h"
#include "app/console/word_bounds.h"

namespace {

QAccessibleInterface* console_factory(const QString& /*class_name*/, QObject* object) {
    if (auto* view = qobject_cast<ConsoleView*>(object)) {
        return new ConsoleAccessible(view);
    }
    return nullptr;
}

int clamped(std::uint64_t offset) {
    return static_cast<int>(std::min<std::uint64_t>(offset, INT_MAX));
}

}  // namespace

void install_console_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(console_factory);
        return true;
    }();
    (void)installed;
}

ConsoleAccessible::ConsoleAccessible(ConsoleView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

ConsoleView* ConsoleAccessible::view() const {
    return static_cast<ConsoleView*>(object());
}

QAccessible::State ConsoleAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void* ConsoleAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void ConsoleAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    const std::optional<TextRange> range = view()->selection();
    if (selectionIndex == 0 && range) {
        *startOffset = clamped(view()->scrollback().unit_offset_of(range->begin));
        *endOffset = clamped(view()->scrollback().unit_offset_of(range->end));
    }
}

int ConsoleAccessible::selectionCount() const {
    return view()->selection() ? 1 : 0;
}

void ConsoleAccessible::addSelection(int startOffset, int endOffset) {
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
    const Scrollback& text = view()->scrollback();
    view()->select({text.position_at_unit(static_cast<std::uint64_t>(std::max(0, startOffset))),
                    text.position_at_unit(static_cast<std::uint64_t>(std::max(0, endOffset)))});
}

// No caret: a screen reader starts at the newest text, or where the player
// selected.
int ConsoleAccessible::cursorPosition() const {
    const std::optional<TextRange> range = view()->selection();
    return range ? clamped(view()->scrollback().unit_offset_of(range->end)) : characterCount();
}

void ConsoleAccessible::setCursorPosition(int position) {
    const TextPosition at =
        view()->scrollback().position_at_unit(static_cast<std::uint64_t>(std::max(0, position)));
    view()->clear_selection();
    view()->show_position(at);
}

// Offsets count UTF-16 code units, as a QString does.
QString ConsoleAccessible::text(int startOffset, int endOffset) const {
    const Scrollback& scrollback = view()->scrollback();
    const std::string text = scrollback.text_between(
        scrollback.position_at_unit(static_cast<std::uint64_t>(std::max(0, startOffset))),
        scrollback.position_at_unit(static_cast<std::uint64_t>(std::max(0, endOffset))));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int ConsoleAccessible::characterCount() const {
    return clamped(view()->scrollback().unit_size());
}

// Every boundary is found within the offset's line, so a screen reader's
// question costs a line, not the whole text.
QString ConsoleAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const Scrollback& text = view()->scrollback();
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    const TextPosition at = text.position_at_unit(static_cast<std::uint64_t>(offset));
    const std::string_view line = text.line(at.line).text;
    const auto unit_at = [&](std::size_t column) { return text.unit_offset_of({at.line, column}); };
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
            begin = unit_at(0);
            // With its LF, as a line is read.
            end = std::min<std::uint64_t>(unit_at(line.size()) + 1, count);
            break;
        case QAccessible::NoBoundary:
            begin = 0;
            end = count;
            break;
    }
    *startOffset = clamped(begin);
    *endOffset = clamped(end);
    return this->text(*startOffset, *endOffset);
}

QString ConsoleAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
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
    if (end >= characterCount()) {
        *startOffset = characterCount();
        *endOffset = characterCount();
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

QRect ConsoleAccessible::characterRect(int offset) const {
    const TextPosition at =
        view()->scrollback().position_at_unit(static_cast<std::uint64_t>(std::max(0, offset)));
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
    return clamped(view()->scrollback().unit_offset_of(view()->position_at(local)));
}

void ConsoleAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    view()->show_position(
        view()->scrollback().position_at_unit(static_cast<std::uint64_t>(std::max(0, startIndex))));
}

// The colour of the run that holds the offset.
QString ConsoleAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const Scrollback& text = view()->scrollback();
    const TextPosition at =
        text.position_at_unit(static_cast<std::uint64_t>(std::clamp(offset, 0, characterCount())));
    const LineView line = text.line(at.line);
    const auto unit_at = [&](std::size_t column) {
        return clamped(text.unit_offset_of({at.line, column}));
    };
    *startOffset = unit_at(0);
    *endOffset = unit_at(line.text.size());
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
    return {};
}
