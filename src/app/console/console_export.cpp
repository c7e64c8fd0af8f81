/*
 * Turns console lines into the text of a saved file, as plain characters or as an HTML page. The
 * pieces join in one order: the head once, then the lines, then the tail, which closes what the
 * head left open. In HTML a line is cut at its colour runs, and the spans around the pieces refer
 * by tag name to style rules written in the head. Only the format and the choice of times are kept
 * between calls.
 */
#include "app/console/console_export.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Indexed by the tag's numeric value, so the order must follow the enum's. The colours repeat
// those of tag_colour as text; change both together, or a saved page will differ from the console.
constexpr std::array<std::string_view, colour_tag_count> colours = {
    "#ff4444", "#44ff44", "#4444ff", "#ffff44", "#44ffff",
    "#ff44ff", "#ffffff", "#ffffff", "#666666", ""};

// The suffix must be given in lower case: only the text's ASCII letters are folded, so "LOG.HTML"
// ends with ".html", but no text ends with ".HTML".
bool ends_with_caseless(std::string_view text, std::string_view suffix) {
    // A shorter text would put the start of the comparison before the text's first character.
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char s, char t) {
        return s == (t >= 'A' && t <= 'Z' ? t - 'A' + 'a' : t);
    });
}

// White and black are the page's own colour: no span needed. A colour the
// server chose has no class: its span carries the colour itself.
bool has_own_class(ColourTag tag) {
    return tag != ColourTag::white && tag != ColourTag::black && tag != ColourTag::rgb;
}

void append_hex_byte(std::string& out, std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += digits[byte >> 4U];
    out += digits[byte & 0x0FU];
}

void open_span(std::string& out, const TextRun& run) {
    if (run.tag == ColourTag::rgb) {
        out += "<span style=\"color: #";
        append_hex_byte(out, run.rgb.red);
        append_hex_byte(out, run.rgb.green);
        append_hex_byte(out, run.rgb.blue);
        out += "\">";
    } else {
        out += "<span class=\"";
        out += colour_tag_name(run.tag);
        out += "\">";
    }
}

// U+2400 and on picture the C0 controls, U+2421 DEL.
void append_control_picture(std::string& out, unsigned char byte) {
    // Both pictures need three bytes of UTF-8: escape, 0x1B, becomes U+241B, written E2 90 9B.
    const unsigned picture = byte == 0x7FU ? 0x2421U : 0x2400U + byte;
    out += static_cast<char>(0xE0U | (picture >> 12U));
    out += static_cast<char>(0x80U | ((picture >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (picture & 0x3FU));
}

// Quotes stay as they are, so the result fits between tags but not inside an attribute's value.
void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\t':
                out += c;
                break;
            default:
                if (byte < 0x20U || byte == 0x7FU) {
                    append_control_picture(out, byte);
                } else {
                    out += c;
                }
        }
    }
}

// A run stores only its start and lasts until the next one's, the last until the text's end:
// starts 0 and 5 in 12 bytes give the pieces 0 to 5 and 5 to 12. Runs must be in order and the
// first must start at 0, or text before it is left out.
void append_html_line(std::string& out, LineView line) {
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        const std::size_t start = line.runs[i].start;
        const std::size_t end =
            i + 1 < line.runs.size() ? line.runs[i + 1].start : line.text.size();
        const TextRun& run = line.runs[i];
        const std::string_view piece = line.text.substr(start, end - start);
        if (has_own_class(run.tag) || run.tag == ColourTag::rgb) {
            open_span(out, run);
            append_escaped(out, piece);
            out += "</span>";
        } else {
            append_escaped(out, piece);
        }
    }
    out += '\n';
}

}  // namespace

ExportFormat export_format_for(std::string_view file_name) {
    return ends_with_caseless(file_name, ".html") || ends_with_caseless(file_name, ".htm")
               ? ExportFormat::html
               : ExportFormat::plain_text;
}

std::string_view html_colour(ColourTag tag) {
    return colours.at(static_cast<std::size_t>(tag));
}

std::string ConsoleExport::head() const {
    if (format_ == ExportFormat::plain_text) {
        return {};
    }
    std::string head =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Tressil MUD session</title>\n<style>\n"
        "body { background: #000000; color: #ffffff; }\n"
        "pre { font-family: monospace; white-space: pre-wrap; }\n";
    // Counts through the tags by value, which needs the enum to run from 0 without gaps.
    for (std::size_t i = 0; i < colour_tag_count; ++i) {
        const auto tag = static_cast<ColourTag>(i);
        if (has_own_class(tag)) {
            head += '.';
            head += colour_tag_name(tag);
            head += " { color: ";
            head += html_colour(tag);
            head += tag == ColourTag::debug ? "; font-size: 80%; }\n" : "; }\n";
        }
    }
    head += "</style>\n</head>\n<body>\n<pre>";
    return head;
}

void ConsoleExport::append_line(std::string& out, LineView line, ArrivalTime arrival) const {
    if (times_ == ExportTimes::before_lines) {
        const bool html = format_ == ExportFormat::html;
        // Borrows the rule the head writes for the client's notices, so times turn grey and small
        // without a rule of their own.
        out += html ? "<span class=\"debug\">" : "";
        out += clock_text(arrival);
        out += html ? " </span>" : " ";
    }
    if (format_ == ExportFormat::html) {
        append_html_line(out, line);
        return;
    }
    out += line.text;
    out += '\n';
}

std::string ConsoleExport::tail() const {
    return format_ == ExportFormat::html ? "</pre>\n</body>\n</html>\n" : std::string();
}
