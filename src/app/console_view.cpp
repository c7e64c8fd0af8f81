#include "app/console_view.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "app/fonts.h"
#include "app/theme.h"

namespace {

constexpr int console_point_size = 10;
constexpr int debug_point_size = 8;

// Qt lays out a word too long for a line in time that grows with the square
// of its length: a 1 MiB line without blanks would take minutes. An invisible
// break opportunity after every so many characters keeps it linear.
constexpr int longest_unbroken = 256;
constexpr char16_t zero_width_space = 0x200B;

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
            cursor.insertText(displayed(run.text), format_of(run.tag));
        }
    }
    cursor.endEditBlock();
}

QString ConsoleView::displayed(std::string_view ascii) {
    const auto breaks_here = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    // Almost every text has no word that long: convert it in one go.
    int unbroken = unbroken_;
    bool needs_breaks = false;
    for (const char c : ascii) {
        unbroken = breaks_here(c) ? 0 : unbroken + 1;
        needs_breaks = needs_breaks || unbroken > longest_unbroken;
    }
    if (!needs_breaks) {
        unbroken_ = unbroken;
        return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
    }
    QString text;
    const auto length = static_cast<qsizetype>(ascii.size());
    text.reserve(length + length / longest_unbroken);
    for (const char c : ascii) {
        if (breaks_here(c)) {
            unbroken_ = 0;
        } else if (++unbroken_ > longest_unbroken) {
            text.append(QChar(zero_width_space));
            unbroken_ = 1;
        }
        text.append(QLatin1Char(c));
    }
    return text;
}

QMimeData* ConsoleView::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor()
                      .selectedText()
                      .remove(QChar(zero_width_space))
                      .replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    return data;
}

void ConsoleView::append_text(std::string_view text, ColourTag tag) {
    const ColourRun run{tag, text};
    append_runs(std::span(&run, 1));
}

void ConsoleView::scroll_to_end() {
    if (open_batches_ > 0) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

ConsoleView::Batch::Batch(ConsoleView& view) : view_(view), cursor_(view.document()) {
    ++view_.open_batches_;
    cursor_.beginEditBlock();
}

ConsoleView::Batch::~Batch() {
    cursor_.endEditBlock();
    --view_.open_batches_;
    view_.scroll_to_end();
}
