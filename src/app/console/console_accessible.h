#pragma once

#include <QAccessibleWidget>

class AccessibleTextWindow;
class ConsoleView;

// What screen readers see of the console: its newest text (the view's
// AccessibleTextWindow) through Qt's text interface (lines, words,
// characters, the selection, where each character is drawn), read-only. The
// text is read from the scrollback on demand.
class ConsoleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ConsoleAccessible(ConsoleView* view);

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    ConsoleView* view() const;
    const AccessibleTextWindow& text_window() const;
};

// Makes Qt give every ConsoleView the interface above; once per program.
void install_console_accessibility();
