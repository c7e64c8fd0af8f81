/*
 * Turns received bytes into UTF-8 in one forward pass. utf8_sequence judges what starts at a
 * position, and copy_utf8 acts on that: a valid sequence is copied, any other high byte becomes
 * its Windows-1252 character, and a sequence the input ends too soon stops the pass. No state is
 * kept between calls, so the caller must put the cut bytes in front of the next ones or, at a
 * text's end, use copy_whole_utf8.
 */
#include "net/utf8_text.h"

#include <cstring>

#include "net/ascii_text.h"

namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The bytes a lead byte starts and the range its second byte must lie in,
// which rules out overlong forms, surrogates and code points past U+10FFFF.
struct Lead {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

Lead lead_of(unsigned char byte) {
    if (in_range(byte, 0xc2, 0xdf)) {
        return {2, 0x80, 0xbf};
    }
    if (byte == 0xe0) {
        return {3, 0xa0, 0xbf};
    }
    // Must be tested before the range below, which holds 0xed too: ED A0 80 would otherwise pass
    // as the surrogate U+D800.
    if (byte == 0xed) {
        return {3, 0x80, 0x9f};
    }
    if (in_range(byte, 0xe1, 0xef)) {
        return {3, 0x80, 0xbf};
    }
    if (byte == 0xf0) {
        return {4, 0x90, 0xbf};
    }
    if (in_range(byte, 0xf1, 0xf3)) {
        return {4, 0x80, 0xbf};
    }
    if (byte == 0xf4) {
        return {4, 0x80, 0x8f};
    }
    // Continuation bytes, 0xc0, 0xc1 and 0xf5 upwards start nothing.
    return {0, 0, 0};
}

}  // namespace

Utf8Sequence utf8_sequence(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, false};
    }
    const Lead lead = lead_of(first);
    if (lead.length == 0) {
        return {};
    }
    for (std::size_t i = 1; i < lead.length; ++i) {
        // Checked byte by byte, so a bad byte wins over a short input: E2 82 at the end is cut,
        // but E0 80 is already invalid.
        if (i == bytes.size()) {
            return {0, true};
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool fits =
            i == 1 ? in_range(byte, lead.second_low, lead.second_high) : in_range(byte, 0x80, 0xbf);
        if (!fits) {
            return {};
        }
    }
    return {lead.length, false};
}

std::size_t copy_utf8(std::string_view bytes, char* out, std::size_t& cut) {
    cut = 0;
    if (is_ascii(bytes)) {
        std::memcpy(out, bytes.data(), bytes.size());
        return bytes.size();
    }
    char* next = out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            *next++ = bytes[at++];
            continue;
        }
        const Utf8Sequence sequence = utf8_sequence(bytes.substr(at));
        if (sequence.cut) {
            cut = bytes.size() - at;
            break;
        }
        if (sequence.length == 0) {
            // One byte is consumed, and the next is judged afresh: C3 41 gives U+00C3 and then a
            // plain A.
            next += copy_windows_1252(byte, next);
            ++at;
            continue;
        }
        std::memcpy(next, bytes.data() + at, sequence.length);
        next += sequence.length;
        at += sequence.length;
    }
    return static_cast<std::size_t>(next - out);
}

std::size_t copy_whole_utf8(std::string_view bytes, char* out) {
    std::size_t cut = 0;
    std::size_t written = copy_utf8(bytes, out, cut);
    // A lead byte and the continuation bytes after it: none starts a
    // sequence of its own.
    for (const char byte : bytes.substr(bytes.size() - cut)) {
        written += copy_windows_1252(static_cast<unsigned char>(byte), out + written);
    }
    return written;
}

std::string utf8_text(std::string_view bytes) {
    // Sized for the worst case, then shrunk to what was written.
    std::string text(bytes.size() * decoded_growth, '\0');
    text.resize(copy_whole_utf8(bytes, text.data()));
    return text;
}
