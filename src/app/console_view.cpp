#include "app/console_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "app/fonts.h"
#include "app/theme.h"

namespace {

constexpr int console_point_size = 10;
constexpr int debug_point_size = 8;

QTextCharFormat coloured(const QColor& colour, const QFont& font) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFont(font);
    return format;
}

}  // namespace

ConsoleView::ConsoleView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Hours of output would otherwise pile up in the undo stack.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const QFont font = console_font(console_point_size);
    setFont(font);
    // Black and white inside; the scroll bar keeps the theme's colours.
    QPalette colours = theme_palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);

    const auto set = [this](ColourTag tag, const QTextCharFormat& format) {
        formats_.at(static_cast<size_t>(tag)) = format;
    };
    set(ColourTag::red, coloured(QColor("#ff4444"), font));
    set(ColourTag::green, coloured(QColor("#44ff44"), font));
    set(ColourTag::blue, coloured(QColor("#4444ff"), font));
    set(ColourTag::yellow, coloured(QColor("#ffff44"), font));
    set(ColourTag::cyan, coloured(QColor("#44ffff"), font));
    set(ColourTag::magenta, coloured(QColor("#ff44ff"), font));
    set(ColourTag::white, coloured(Qt::white, font));
    set(ColourTag::black, coloured(Qt::white, font));
    set(ColourTag::debug, coloured(QColor("#666666"), console_font(debug_point_size)));
}

const QTextCharFormat& ConsoleView::format_of(ColourTag tag) const {
    return formats_.at(static_cast<size_t>(tag));
}

void ConsoleView::append_runs(std::span<const ColourRun> runs) {
    if (runs.empty()) {
        return;
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // One edit block per append: the document relayouts once, not once per run.
    cursor.beginEditBlock();
    for (const ColourRun& run : runs) {
        if (!run.text.empty()) {
            cursor.insertText(
                QString::fromLatin1(run.text.data(), static_cast<qsizetype>(run.text.size())),
                format_of(run.tag));
        }
    }
    cursor.endEditBlock();
}

void ConsoleView::append_text(std::string_view text, ColourTag tag) {
    const ColourRun run{tag, text};
    append_runs(std::span(&run, 1));
}

void ConsoleView::scroll_to_end() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}
