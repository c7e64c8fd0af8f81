/*
 * Holds console text in a deque of blocks, with the open line at the end of the last one. An
 * append cuts its text at each LF, fills the open line piece by piece and starts a new block when
 * the last is full. Only once the whole text is in are the oldest blocks dropped and one notice
 * block put in their place. Each step that closes, drops or adds a block must adjust
 * earlier_storage_, which leaves out the last block.
 */
#include "app/console/scrollback_blocks.h"

#include <algorithm>

std::string dropped_lines_notice(std::uint64_t count) {
    // Appended, not "[" + string: GCC 12 at -O3 warns falsely (-Wrestrict)
    // about the insert that operator+ makes of it.
    std::string notice = "[";
    notice += std::to_string(count);
    notice += " older lines were dropped to keep the console's memory bounded]";
    return notice;
}

// The first block is opened here because the other methods use blocks_.back() without checking for
// an empty deque.
ScrollbackBlocks::ScrollbackBlocks(ScrollbackLimits limits) : limits_(limits) {
    start_block();
}

ScrollbackBlock& ScrollbackBlocks::start_block() {
    ScrollbackBlock& block = blocks_.emplace_back();
    block.reserve(limits_.block);
    block.start_line();
    return block;
}

void ScrollbackBlocks::append(std::string_view text, ColourTag tag, Rgb rgb) {
    if (text.empty()) {
        return;
    }
    while (true) {
        const auto line_end = text.find('\n');
        append_to_open_line(text.substr(0, line_end), tag, rgb);
        if (line_end == std::string_view::npos) {
            break;
        }
        stamp_open_line();
        end_open_line();
        text.remove_prefix(line_end + 1);
    }
    keep_within_storage();
}

void ScrollbackBlocks::append_to_open_line(std::string_view piece, ColourTag tag, Rgb rgb) {
    while (!piece.empty()) {
        const std::size_t length = blocks_.back().open_line_length();
        if (length >= limits_.longest_line) {
            end_open_line();
            continue;
        }
        // With a bound of 10 and 8 bytes on the line, 2 fit: for "a€" (4 bytes) byte 2 is inside
        // the euro sign, so take falls to 1 and only "a" goes in.
        std::size_t take = std::min(piece.size(), limits_.longest_line - length);
        // A line cut at the bound is cut between characters.
        while (take > 0 && take < piece.size() &&
               (static_cast<unsigned char>(piece[take]) & 0xc0U) == 0x80) {
            --take;
        }
        if (take == 0) {
            end_open_line();
            continue;
        }
        // A line alone in its block stays and grows past the block limit, as moving it would only
        // leave an empty block behind.
        if (blocks_.back().text.size() + take > limits_.block &&
            blocks_.back().line_starts.size() > 1) {
            move_open_line_to_new_block();
        }
        stamp_open_line();
        blocks_.back().append(piece.substr(0, take), tag, rgb);
        piece.remove_prefix(take);
    }
}

void ScrollbackBlocks::stamp_open_line() {
    if (!open_line_stamped_) {
        blocks_.back().arrivals.back() = now_;
        open_line_stamped_ = true;
    }
}

void ScrollbackBlocks::end_open_line() {
    open_line_stamped_ = false;
    ScrollbackBlock& last = blocks_.back();
    last.add_line_feed();
    if (last.text.size() >= limits_.block) {
        earlier_storage_ += last.storage();
        // Growing a deque at its end keeps references to its elements valid, so last can still be
        // read here.
        start_block().follow(last);
        return;
    }
    last.start_line();
}

// The open line does not fit in its block: it starts the next block, so a
// block always holds whole lines and dropping it drops whole lines.
void ScrollbackBlocks::move_open_line_to_new_block() {
    ScrollbackBlock& old = blocks_.back();
    old.move_open_line_to(start_block());
    // Counted after the move, so that the open line's storage is not included.
    earlier_storage_ += old.storage();
}

void ScrollbackBlocks::keep_within_storage() {
    const std::size_t notice_blocks = dropped_lines_ > 0 ? 1 : 0;
    if (storage_bytes() <= limits_.storage || blocks_.size() <= notice_blocks + 1) {
        return;
    }
    const std::size_t target = limits_.storage - limits_.storage / 4;
    // The old notice goes first; a new one with the higher count replaces it below.
    if (notice_blocks > 0) {
        drop_oldest();
    }
    while (blocks_.size() > 1 && storage_bytes() > target) {
        drop_oldest();
    }
    dropped_lines_ = blocks_.front().first_line;
    put_dropped_notice();
}

void ScrollbackBlocks::drop_oldest() {
    earlier_storage_ -= blocks_.front().storage();
    blocks_.pop_front();
}

void ScrollbackBlocks::put_dropped_notice() {
    const ScrollbackBlock& kept = blocks_.front();
    ScrollbackBlock notice;
    notice.start_line();
    notice.arrivals.back() = now_;
    notice.append(dropped_lines_notice(dropped_lines_), ColourTag::debug, {});
    notice.add_line_feed();
    notice.first_line = kept.first_line - 1;
    // Offsets are only ever compared as differences, so wrapping below zero
    // is harmless.
    notice.first_offset = kept.first_offset - notice.text.size();
    notice.first_unit = kept.first_unit - notice.units.count();
    // Counted before the move below empties the notice.
    earlier_storage_ += notice.storage();
    blocks_.push_front(std::move(notice));
}

std::size_t ScrollbackBlocks::block_of(std::uint64_t line) const {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), line,
                                        [](std::uint64_t number, const ScrollbackBlock& block) {
                                            return number < block.first_line;
                                        });
    return after == blocks_.begin() ? 0 : static_cast<std::size_t>(after - blocks_.begin() - 1);
}

LineView ScrollbackBlocks::line(std::uint64_t number) const {
    const ScrollbackBlock& block = holding(number);
    // The flag is false only for the open line, which has no LF yet.
    return block.line(number - block.first_line, number + 1 != end_line());
}
