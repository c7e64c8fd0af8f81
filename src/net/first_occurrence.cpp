#include "net/first_occurrence.h"

#include <algorithm>
#include <cstring>

std::size_t FirstOccurrence::find(std::string_view text) {
    if (found_ != none) {
        return found_;
    }
    // Candidates are found by the needle's last character: the packet
    // markers begin with ESC, which also begins every colour code, but end
    // in a letter that game text seldom holds.
    const std::size_t last = needle_.size() - 1;
    const std::string_view head = needle_.substr(0, last);
    for (std::size_t at = searched_ + last; at < text.size(); ++at) {
        const void* hit = std::memchr(text.data() + at, needle_.back(), text.size() - at);
        if (hit == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        if (text.substr(at - last, last) == head) {
            found_ = at - last;
            return found_;
        }
    }
    // An occurrence may still start in the last needle-length-minus-one
    // characters once more text arrives.
    if (text.size() >= last) {
        searched_ = std::max(searched_, text.size() - last);
    }
    return none;
}

void FirstOccurrence::drop_prefix(std::size_t count) {
    if (found_ != none) {
        if (found_ >= count) {
            found_ -= count;
        } else {
            found_ = none;
            searched_ = 0;
        }
        return;
    }
    searched_ = searched_ > count ? searched_ - count : 0;
}

void FirstOccurrence::reset() {
    found_ = none;
    searched_ = 0;
}
