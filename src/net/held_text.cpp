/*
 * Manages a growing character block by hand, so that text can be written straight into its free
 * tail.
 */
#include "net/held_text.h"

#include <algorithm>
#include <cstring>
#include <new>

char* HeldText::room_for(std::size_t count) {
    if (capacity_ - size_ < count) {
        // With 60 of 64 bytes used, room for 10 more gives max(70, 128, 64) = 128.
        const std::size_t capacity = std::max({size_ + count, 2 * capacity_, std::size_t{64}});
        void* block = std::realloc(data_.get(), capacity);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        // realloc has already dealt with the old block, so the pointer is let go without freeing
        // it.
        static_cast<void>(data_.release());
        data_.reset(static_cast<char*>(block));
        capacity_ = capacity;
    }
    return data_.get() + size_;
}

void HeldText::drop_front(std::size_t count) {
    if (count == 0) {
        return;
    }
    std::memmove(data_.get(), data_.get() + count, size_ - count);
    size_ -= count;
}

void HeldText::release_large_block() {
    if (capacity_ > kept_capacity) {
        data_.reset();
        capacity_ = 0;
    }
}
