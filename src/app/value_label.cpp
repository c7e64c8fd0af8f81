/*
 * Draws one line of text cut to the label's width and keeps screen readers and the tooltip
 * supplied with the text held. set_text stores the value, reports the change and marks the elided
 * copy out of date; shown_text makes that copy again when painting or a tooltip next asks for it.
 * The accessible class keeps no text of its own but reads the label's at each question.
 */
#include "app/value_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/accessible_factory.h"

namespace {

constexpr int text_flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// Screen readers read a label's name: its name is what it holds, as its
// value and its text are, and its accessible description says what it is
// for. (An accessible name set on the widget is ignored: it would hide the
// value, as it does on Qt's own labels.)
class ValueLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ValueLabelAccessible(ValueLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Value) {
            return label()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast to the second base can shift the pointer; a bare this turned into void* would
        // be read as the wrong base.
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override {
        // The end is exclusive while mid takes a length: start 2 and end 5 give the three
        // characters 2, 3 and 4.
        return label()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(label()->text().size()); }

    // Nothing in a label can be selected, and it has no cursor.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    const ValueLabel* label() const { return static_cast<const ValueLabel*>(widget()); }
};

}  // namespace

ValueLabel::ValueLabel(std::string_view text, QWidget* parent) : QWidget(parent) {
    install_accessible<ValueLabel, ValueLabelAccessible>();
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    set_text(text);
}

void ValueLabel::reserve_width_of(std::string_view widest) {
    widest_ = QString::fromLatin1(widest.data(), static_cast<qsizetype>(widest.size()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void ValueLabel::set_text(std::string_view text) {
    const auto length = static_cast<qsizetype>(text.size());
    const bool cut = length > held_limit;
    // A text over the limit skips this comparison: what is held for it ends in an ellipsis, so it
    // could not match. 1,500 characters are held as 1,000 and the ellipsis, and set again they
    // count as a change.
    if (!cut && text_ == QLatin1String(text.data(), length)) {
        return;
    }
    QString held = QString::fromLatin1(text.data(), std::min(length, held_limit));
    if (cut) {
        held += QChar(0x2026);
    }
    if (QAccessible::isActive()) {
        // The event needs the old and the new text, and both are intact only until the move below.
        QAccessibleTextUpdateEvent text_changed(this, 0, text_, held);
        QAccessible::updateAccessibility(&text_changed);
    }
    text_ = std::move(held);
    // Screen readers keep the names they have read until told of a new one.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    // Makes shown_text elide again although the width is unchanged.
    shown_width_ = -1;
    update();
}

const QString& ValueLabel::shown_text() const {
    const int width = contentsRect().width();
    // A repaint at the same width reuses the elided text. Whatever else alters the result, a new
    // text or font, must set shown_width_ to -1.
    if (width != shown_width_) {
        shown_ = fontMetrics().elidedText(text_, Qt::ElideRight, width);
        shown_width_ = width;
    }
    return shown_;
}

QString ValueLabel::tooltip_text() const {
    if (shown_text() == text_) {
        return {};
    }
    // Escaping keeps the value from acting as markup, so "<b>" shows as those three characters;
    // pre-wrap keeps runs of spaces and still lets a long value wrap.
    return "<p style=\"white-space:pre-wrap\">" + text_.toHtmlEscaped() + "</p>";
}

QSize ValueLabel::sizeHint() const {
    // Text advances are fractional; a width rounded down would elide the
    // last character.
    const int text_width =
        widest_.isEmpty()
            ? 0
            : static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(widest_)));
    const QMargins margins = contentsMargins();
    return {text_width + margins.left() + margins.right(), fontMetrics().height()};
}

QSize ValueLabel::minimumSizeHint() const {
    return sizeHint();
}

void ValueLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), text_flags, palette(), isEnabled(),
                          shown_text(), foregroundRole());
}

void ValueLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Another font fits a different number of characters into the same width.
        shown_width_ = -1;
    }
    QWidget::changeEvent(event);
}

bool ValueLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const QString tip = tooltip_text();
    if (tip.isEmpty()) {
        // Takes down a tip that is still showing when the whole text now fits.
        QToolTip::hideText();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
    }
    return true;
}
