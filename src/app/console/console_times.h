#pragma once

#include <QRect>

#include "app/console/console_rows.h"
#include "app/console/console_styles.h"
#include "app/console/row_position.h"

class QPainter;

// "Show Times": each line's time of arrival ("HH:MM:SS") before it, in the
// grey of the client's notices, in a column of its own left of the text.
// The text keeps its columns: the times are not part of it, so selecting,
// copying and finding see the text alone.
class ConsoleTimes {
  public:
    ConsoleTimes(const ConsoleRows& rows, const ConsoleStyles& styles)
        : rows_(rows), styles_(styles) {}

    bool shown() const { return shown_; }
    void set_shown(bool shown) { shown_ = shown; }
    // The room the column takes left of the pane's text: none while hidden.
    int width() const;
    // Paints the times of the pane's rows that meet `dirty`, over the
    // background already filled in: one on the first row of each line.
    void paint(QPainter& painter, const QRect& area, RowPosition top, const QRect& dirty) const;

  private:
    const ConsoleRows& rows_;
    const ConsoleStyles& styles_;
    bool shown_ = false;
};
