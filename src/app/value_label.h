#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

// One line of text that the game server decides: a panel value, a bar's
// numbers. It is drawn as plain text, character for character, and never
// read as markup. It costs no more than what fits: it holds at most
// held_limit characters of a value, draws what fits its width (the rest
// elided), and its size never follows its text, so a new text repaints the
// label and lays out nothing. What it holds stays readable in full by screen
// readers (name, value and text: what it shows; the accessible description
// says what it is for) and, when it does not fit, in its tooltip.
class ValueLabel : public QWidget {
    Q_OBJECT

  public:
    // Room for any honest value many times over; a hostile megabyte is cut
    // here and ends in an ellipsis.
    static constexpr qsizetype held_limit = 1000;

    explicit ValueLabel(std::string_view text = {}, QWidget* parent = nullptr);

    // Asks for the width of `widest`, whole, at whatever font the label
    // has, so a layout gives it room for every usual value; without it the
    // label asks for no width and takes what its layout leaves.
    void reserve_width_of(std::string_view widest);

    // Takes ASCII text; a text equal to the one held changes nothing.
    void set_text(std::string_view text);
    void clear() { set_text({}); }

    // What the label holds: the value, cut after held_limit characters.
    const QString& text() const { return text_; }
    // What it draws at its present width.
    const QString& shown_text() const;
    // Rich text that a tooltip shows as the held text, character for
    // character; empty when the whole text is shown anyway.
    QString tooltip_text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QString text_;
    QString widest_;
    // The elided text and the width it was made for; -1 when out of date.
    mutable QString shown_;
    mutable int shown_width_ = -1;
};
