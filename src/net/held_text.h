#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

// The text a framer holds between chunks. A game may send megabytes without
// a line end; this grows with realloc, which can extend the block in place,
// where a std::string would copy it to a new block (and the allocator would
// hand fresh pages back and forth) on every doubling.
class HeldText {
  public:
    std::string_view view() const { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Makes room for `count` more characters and returns where they go;
    // `grow_by` then says how many were written.
    char* room_for(std::size_t count);
    void grow_by(std::size_t count) { size_ += count; }

    void shrink_to(std::size_t size) { size_ = size; }
    void drop_front(std::size_t count);
    void clear() { size_ = 0; }
    // Gives a block grown past `kept_capacity` back to the system, so that
    // one long text does not hold its memory for good. Only when empty.
    void release_large_block();

    std::size_t capacity() const { return capacity_; }
    static constexpr std::size_t kept_capacity = std::size_t{64} << 10;

  private:
    struct Free {
        void operator()(char* block) const { std::free(block); }
    };

    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
