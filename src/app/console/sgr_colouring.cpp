#include "app/console/sgr_colouring.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "net/packet_markers.h"

namespace {

constexpr char escape = '\x1b';
constexpr char bell = '\a';

// A colour as a run carries it: a tag, and for the tag rgb its own colour.
struct Colour {
    ColourTag tag;
    Rgb rgb;
};

// 256-colour indexes 0-7 are the eight tags, 8-15 their bright forms, shown
// as the same tags as 90-97 are.
constexpr std::array<ColourTag, 8> basic_tags = {
    ColourTag::black, ColourTag::red,     ColourTag::green, ColourTag::yellow,
    ColourTag::blue,  ColourTag::magenta, ColourTag::cyan,  ColourTag::white};

// The colour a table parameter sets; nullopt when it sets none.
std::optional<Colour> colour_for_parameter(std::string_view param) {
    if (param == "0") {
        return Colour{ColourTag::white, {}};
    }
    if (param.size() != 2 || (param[0] != '3' && param[0] != '9') || param[1] < '0' ||
        param[1] > '7') {
        return std::nullopt;
    }
    return Colour{basic_tags.at(static_cast<std::size_t>(param[1] - '0')), {}};
}

// A sub-parameter of 0 to 255.
std::optional<std::uint8_t> byte_value(std::string_view digits) {
    if (digits.empty() || digits.size() > 3) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

Colour colour_of_index(std::uint8_t index) {
    if (index < 16) {
        return {basic_tags.at(index % 8), {}};
    }
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {ColourTag::rgb, {grey, grey, grey}};
    }
    constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return {ColourTag::rgb,
            {levels.at(static_cast<std::size_t>(cube / 36)),
             levels.at(static_cast<std::size_t>(cube / 6 % 6)),
             levels.at(static_cast<std::size_t>(cube % 6))}};
}

// The parameters of one SGR sequence, taken unit by unit: a parameter with
// its ':' sub-parameters, or 38 and 48 with the ';' parameters they take.
class Parameters {
  public:
    explicit Parameters(std::string_view params) : rest_(params) {}

    bool done() const { return done_; }

    std::string_view next() {
        const auto semicolon = rest_.find(';');
        const std::string_view param = rest_.substr(0, semicolon);
        if (semicolon == std::string_view::npos) {
            done_ = true;
            rest_ = {};
        } else {
            rest_.remove_prefix(semicolon + 1);
        }
        return param;
    }

  private:
    std::string_view rest_;
    bool done_ = false;
};

// The colour of an extended colour (after 38 or 48): "5", index, or "2",
// red, green, blue, given as a list of parts.
std::optional<Colour> extended_colour(std::span<const std::string_view> parts) {
    if (parts.empty()) {
        return std::nullopt;
    }
    if (parts[0] == "5" && parts.size() == 2) {
        if (const auto index = byte_value(parts[1])) {
            return colour_of_index(*index);
        }
    } else if (parts[0] == "2" && parts.size() == 4) {
        const auto red = byte_value(parts[1]);
        const auto green = byte_value(parts[2]);
        const auto blue = byte_value(parts[3]);
        if (red && green && blue) {
            return Colour{ColourTag::rgb, {*red, *green, *blue}};
        }
    }
    return std::nullopt;
}

// "38:5:n", "38:2:r:g:b" or, with a colour space id, "38:2:id:r:g:b".
std::optional<Colour> colon_colour(std::string_view param) {
    std::array<std::string_view, 6> parts{};
    std::size_t count = 0;
    param.remove_prefix(param.find(':') + 1);
    while (count < parts.size()) {
        const auto colon = param.find(':');
        parts.at(count++) = param.substr(0, colon);
        if (colon == std::string_view::npos) {
            break;
        }
        param.remove_prefix(colon + 1);
        if (count == parts.size()) {
            return std::nullopt;  // more parts than any colour has
        }
    }
    if (count == 5 && parts[0] == "2") {
        // The colour space id before red, green and blue is skipped.
        const std::array<std::string_view, 4> rgb = {parts[0], parts[2], parts[3], parts[4]};
        return extended_colour(rgb);
    }
    return extended_colour(std::span(parts).first(count));
}

// The ';' parameters 38 or 48 takes after it: mode 5 one, mode 2 three.
std::optional<Colour> semicolon_colour(Parameters& params) {
    if (params.done()) {
        return std::nullopt;
    }
    std::array<std::string_view, 4> parts{};
    parts[0] = params.next();
    const std::size_t wanted = parts[0] == "5" ? 2 : parts[0] == "2" ? 4 : 1;
    std::size_t count = 1;
    while (count < wanted && !params.done()) {
        parts.at(count++) = params.next();
    }
    return extended_colour(std::span(parts).first(count));
}

// Within one sequence the last colour set wins.
void apply_parameters(std::string_view text, Colour& current) {
    Parameters params(text);
    while (!params.done()) {
        const std::string_view param = params.next();
        const std::string_view code = param.substr(0, param.find(':'));
        std::optional<Colour> colour;
        if (code == "38" || code == "48") {
            colour = code.size() == param.size() ? semicolon_colour(params) : colon_colour(param);
            if (code == "48") {
                continue;  // backgrounds are not shown
            }
        } else if (code.size() == param.size()) {
            colour = colour_for_parameter(param);
        }
        if (colour) {
            current = *colour;
        }
    }
}

bool in_range(char c, char low, char high) {
    return c >= low && c <= high;
}

// What an escape sequence at the start of a text is.
struct Sequence {
    enum class Kind { characters, hidden, sgr } kind;
    std::size_t length;         // the whole sequence, ESC included
    std::string_view params{};  // for sgr
};

// ESC '[', parameter bytes, intermediate bytes, a final byte.
Sequence control_sequence(std::string_view text) {
    std::size_t at = 2;
    while (at < text.size() && in_range(text[at], 0x30, 0x3f)) {
        ++at;
    }
    const std::size_t params_end = at;
    while (at < text.size() && in_range(text[at], 0x20, 0x2f)) {
        ++at;
    }
    if (at == text.size() || !in_range(text[at], 0x40, 0x7e)) {
        return {Sequence::Kind::characters, 1};
    }
    const std::size_t length = at + 1;
    const std::string_view whole = text.substr(0, length);
    if (whole == packet_start_marker || whole == packet_end_marker) {
        return {Sequence::Kind::characters, length};
    }
    const std::string_view params = text.substr(2, params_end - 2);
    const bool sgr = text[at] == 'm' && params_end == at &&
                     params.find_first_not_of("0123456789;:") == std::string_view::npos;
    return {sgr ? Sequence::Kind::sgr : Sequence::Kind::hidden, length, params};
}

// ESC ']' (or the other string openers) up to BEL or ESC '\'. It stops at
// the first ESC or LF it meets, so a text full of openers costs its length.
Sequence string_sequence(std::string_view text) {
    for (std::size_t at = 2; at < text.size(); ++at) {
        if (text[at] == bell) {
            return {Sequence::Kind::hidden, at + 1};
        }
        if (text[at] == escape) {
            if (at + 1 < text.size() && text[at + 1] == '\\') {
                return {Sequence::Kind::hidden, at + 2};
            }
            break;
        }
        if (text[at] == '\n') {
            break;
        }
    }
    return {Sequence::Kind::characters, 1};
}

// ESC, intermediate bytes, a final byte: ESC '7', ESC 'M', ESC '(' 'B'.
Sequence short_sequence(std::string_view text) {
    std::size_t at = 1;
    while (at < text.size() && in_range(text[at], 0x20, 0x2f)) {
        ++at;
    }
    if (at == text.size() || !in_range(text[at], 0x30, 0x7e)) {
        return {Sequence::Kind::characters, 1};
    }
    return {Sequence::Kind::hidden, at + 1};
}

// `text` starts with ESC.
Sequence sequence_at(std::string_view text) {
    if (text.size() < 2) {
        return {Sequence::Kind::characters, 1};
    }
    switch (text[1]) {
        case '[':
            return control_sequence(text);
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
            return string_sequence(text);
        default:
            return short_sequence(text);
    }
}

class Splitter {
  public:
    explicit Splitter(std::string_view text)
        : text_(text), next_escape_(find(escape, 0)), next_bell_(find(bell, 0)) {
        // Most lines hold a few runs, and a line's end may be added as one
        // more: room for them at once spares a flood's lines regrowing it.
        shown_.runs.reserve(initial_runs);
    }

    ShownText split() {
        for (std::size_t at = next_control(0); at < text_.size(); at = next_control(at)) {
            if (text_[at] == bell) {
                end_piece(at);
                shown_.bell = true;
                piece_start_ = ++at;
            } else {
                at = after_escape(at);
            }
        }
        end_piece(text_.size());
        return std::move(shown_);
    }

  private:
    static constexpr std::size_t initial_runs = 4;

    std::size_t find(char c, std::size_t from) const {
        return std::min(text_.find(c, from), text_.size());
    }

    // The first ESC or BEL at or after `from`, or the text's size. Each kind
    // is looked for again only once the scan has passed it, so the text is
    // searched once for each.
    std::size_t next_control(std::size_t from) {
        if (next_escape_ < from) {
            next_escape_ = find(escape, from);
        }
        if (next_bell_ < from) {
            next_bell_ = find(bell, from);
        }
        return std::min(next_escape_, next_bell_);
    }

    std::size_t after_escape(std::size_t at) {
        const Sequence sequence = sequence_at(text_.substr(at));
        if (sequence.kind == Sequence::Kind::characters) {
            return at + sequence.length;
        }
        end_piece(at);
        if (sequence.kind == Sequence::Kind::sgr) {
            if (sequence.params.empty()) {
                current_ = {ColourTag::white, {}};
            }
            apply_parameters(sequence.params, current_);
        }
        piece_start_ = at + sequence.length;
        return piece_start_;
    }

    void end_piece(std::size_t end) {
        if (end > piece_start_) {
            shown_.runs.push_back(
                {current_.tag, text_.substr(piece_start_, end - piece_start_), current_.rgb});
        }
    }

    std::string_view text_;
    std::size_t next_escape_;
    std::size_t next_bell_;
    std::size_t piece_start_ = 0;
    Colour current_{ColourTag::white, {}};
    ShownText shown_;
};

}  // namespace

ShownText split_sgr(std::string_view text) {
    return Splitter(text).split();
}
