#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <string>

#include "app/console_view.h"

// The console's text with its styles written in: "<red>Hello<white> world\n".
// A new <tag> appears wherever the style changes; "black" text shows as
// white and is written as <white>. Lines are joined with "\n".
inline std::string styled_console_text(const ConsoleView& console) {
    constexpr ColourTag tags[] = {ColourTag::red,    ColourTag::green, ColourTag::blue,
                                  ColourTag::yellow, ColourTag::cyan,  ColourTag::magenta,
                                  ColourTag::white,  ColourTag::debug};
    const auto tag_of = [&](const QTextCharFormat& format) -> std::string {
        for (ColourTag tag : tags) {
            const QTextCharFormat& expected = console.format_of(tag);
            if (format.foreground() == expected.foreground() &&
                format.font().pointSize() == expected.font().pointSize()) {
                return std::string(colour_tag_name(tag));
            }
        }
        return "unknown";
    };
    std::string out;
    std::string current;
    for (QTextBlock block = console.document()->begin(); block.isValid(); block = block.next()) {
        if (block != console.document()->begin()) {
            out += "\n";
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const std::string tag = tag_of(fragment.charFormat());
            if (tag != current) {
                out += "<" + tag + ">";
                current = tag;
            }
            out += fragment.text().toStdString();
        }
    }
    return out;
}
