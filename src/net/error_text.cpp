#include "net/error_text.h"

#include <locale.h>
#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace {

// The "C" locale, made once; looking texts up in it never translates them.
locale_t untranslated() {
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return c_locale;
}

}  // namespace

std::string error_text(int error) {
    if (const char* text = ::strerrordesc_np(error)) {
        return text;
    }
    return "Unknown error " + std::to_string(error);
}

std::string lookup_error_text(int code) {
    if (code == EAI_SYSTEM) {
        return error_text(errno);
    }
    // gai_strerror translates through the calling thread's locale: this
    // thread's alone is switched to "C" while it looks.
    const locale_t before = ::uselocale(untranslated());
    std::string text = ::gai_strerror(code);
    ::uselocale(before);
    return text;
}
