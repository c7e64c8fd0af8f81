#pragma once

#include <string>
#include <string_view>

#include "app/console/arrival_time.h"
#include "app/console/colour_tag.h"
#include "app/console/scrollback.h"

// How a saved console is written, chosen by the file's name.
enum class ExportFormat { plain_text, html };
// Whether each line's time ("HH:MM:SS ") is written before it, as the
// console shows it while its times are shown.
enum class ExportTimes { left_out, before_lines };

// ".html" and ".htm", any case, are HTML; every other name is plain text.
ExportFormat export_format_for(std::string_view file_name);

// Writes the console's lines as a file of the format: plain text holds the
// characters as received, one line each, with no colour; HTML shows the
// console's colours on its black, the client's notices small and grey, and
// every character as text (markup escaped, control characters as their
// pictures), never as anything a browser would act on. Times before lines
// are grey in HTML, as the client's notices.
class ConsoleExport {
  public:
    explicit ConsoleExport(ExportFormat format, ExportTimes times = ExportTimes::left_out)
        : format_(format), times_(times) {}

    std::string head() const;
    // Appends the line and its end.
    void append_line(std::string& out, LineView line, ArrivalTime arrival) const;
    std::string tail() const;

  private:
    ExportFormat format_;
    ExportTimes times_;
};

// The colour a tag shows in, as "#rrggbb"; "black" shows white.
std::string_view html_colour(ColourTag tag);
