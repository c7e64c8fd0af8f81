// Any text the server could send, through the packet decoder and the text
// recognisers the way a line goes through the client: the input is taken
// both as a packet body and as a line holding packets and colour codes.
// Besides not crashing, what the decoder and recognisers return must hold
// together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "game/line_text.h"
#include "game/mip_packet.h"
#include "game/recogniser_table.h"
#include "game/white_space.h"
#include "game/whole_number.h"

namespace {

// Traps rather than using assert, so a broken rule stops the fuzzer even in a build with NDEBUG.
void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Empty text counts as trimmed, and must be tested first because front() and back() need at least
// one character.
bool trimmed(std::string_view text) {
    return text.empty() || (!is_white_space(text.front()) && !is_white_space(text.back()));
}

// A value may hold a colon but a key may not. Applying the body to a fresh state checks only that
// it does not crash.
void check_body(std::string_view body) {
    for (const MipField& field : split_mip_body(body)) {
        require(field.key.find_first_of(":|") == std::string_view::npos);
        require(field.value.find('|') == std::string_view::npos);
    }
    PlayerState state;
    apply_mip_body(state, body);
}

void check_number(std::string_view text) {
    if (const std::optional<std::int64_t> number = parse_whole_number(text)) {
        // Compares numbers, not text, so the input may be spelt differently from what
        // std::to_string writes.
        require(parse_whole_number(std::to_string(*number)) == number);
    }
}

void check_finding(const Finding& finding) {
    if (const auto* stat = std::get_if<StatFound>(&finding)) {
        // Class and team are exempt from the comparison of text with number.
        const bool numeric = stat->stat != Stat::class_ && stat->stat != Stat::team;
        require(!numeric || parse_digits(stat->text) == stat->number);
    } else if (const auto* room = std::get_if<RoomFound>(&finding)) {
        require(!room->room.empty() && trimmed(room->room));
    } else if (const auto* hunt = std::get_if<HuntFound>(&finding)) {
        require(hunt->hunting.size() <= 1 && hunt->hunted_by.size() <= 1);
        for (const auto* names : {&hunt->hunting, &hunt->hunted_by}) {
            for (const std::string& name : *names) {
                require(trimmed(name));
            }
        }
    }
}

void check_line(const RecogniserTable& patterns, std::string_view line) {
    std::string rest(line);
    if (const std::optional<std::string_view> body = first_packet_body(line)) {
        require(!body->empty() && body->find('\n') == std::string_view::npos);
        check_body(*body);
        rest = without_packets(line);
        // Strictly shorter, because a line in which a body was found must lose at least that
        // packet.
        require(rest.size() < line.size());
    }
    // Either answer is acceptable for arbitrary text; the call is made only to run the code.
    static_cast<void>(patterns.is_login(rest));
    // Declared out here because clean is a view: kept and rest must outlive its last use below.
    std::string kept;
    const std::string_view clean = without_colour_codes(rest, kept);
    require(clean.size() <= rest.size());
    for (const Finding& finding : patterns.find_in_line(clean)) {
        check_finding(finding);
    }
    if (const std::optional<HpSp> prompt = patterns.find_prompt(clean)) {
        require(prompt->hp >= 0 && prompt->max_hp >= 0 && prompt->sp >= 0 && prompt->max_sp >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and shared by later ones, so a run does not pay for the table each
    // time.
    static const RecogniserTable patterns;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_body(text);
    check_number(text);
    check_line(patterns, text);
    return 0;
}
