#include "net/first_occurrence.h"

#include <algorithm>

std::size_t FirstOccurrence::find(std::string_view text) {
    if (found_ != none) {
        return found_;
    }
    found_ = text.find(needle_, searched_);
    if (found_ == none && text.size() >= needle_.size()) {
        // An occurrence may still start in the last needle-length-minus-one
        // characters once more text arrives.
        searched_ = std::max(searched_, text.size() - needle_.size() + 1);
    }
    return found_;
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
