#pragma once

#include <string>

#include "app/console/console_view.h"

// The console's text with its styles written in: "<red>Hello<white> world\n".
// A new <tag> appears wherever the style changes; "black" text shows as
// white and is written as <white>, a colour of its own as <rgb(r,g,b)>. Lines are joined with "\n".
inline std::string styled_console_text(const ConsoleView& console) {
    const Scrollback& text = console.scrollback();
    std::string out;
    std::string current;
    for (std::uint64_t number = text.first_line(); number < text.end_line(); ++number) {
        if (number != text.first_line()) {
            out += "\n";
        }
        const LineView line = text.line(number);
        for (std::size_t i = 0; i < line.runs.size(); ++i) {
            const TextRun& run = line.runs[i];
            const ColourTag shown = run.tag == ColourTag::black ? ColourTag::white : run.tag;
            std::string tag(colour_tag_name(shown));
            if (shown == ColourTag::rgb) {
                tag += "(" + std::to_string(run.rgb.red) + "," + std::to_string(run.rgb.green) +
                       "," + std::to_string(run.rgb.blue) + ")";
            }
            if (tag != current) {
                out += "<" + tag + ">";
                current = tag;
            }
            const std::size_t end =
                i + 1 < line.runs.size() ? line.runs[i + 1].start : line.text.size();
            out += line.text.substr(line.runs[i].start, end - line.runs[i].start);
        }
    }
    return out;
}
