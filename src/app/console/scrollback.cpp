#include "app/console/scrollback.h"

#include <algorithm>

#include "app/console/characters.h"

Scrollback::Scrollback(ScrollbackLimits limits) : limits_(limits) {
    start_block(0, 0, 0);
}

std::string Scrollback::dropped_notice(std::uint64_t count) {
    // Appended, not "[" + string: GCC 12 at -O3 warns falsely (-Wrestrict)
    // about the insert that operator+ makes of it.
    std::string notice = "[";
    notice += std::to_string(count);
    notice += " older lines were dropped to keep the console's memory bounded]";
    return notice;
}

std::size_t Scrollback::storage_of(const Block& block) {
    return block.text.size() +
           sizeof(std::uint32_t) * (block.line_starts.size() + block.run_starts.size()) +
           sizeof(TextRun) * block.runs.size();
}

void Scrollback::start_block(std::uint64_t first_line, std::uint64_t first_offset,
                             std::uint64_t first_unit) {
    Block& block = blocks_.emplace_back();
    block.first_line = first_line;
    block.first_offset = first_offset;
    block.first_unit = first_unit;
    // Untouched capacity costs address space only, and growing a block's
    // text in place never copies what it holds; one byte more holds the LF
    // of a line that fills it.
    block.text.reserve(limits_.block + 1);
    // Its index gets room for a block of short lines as well. Regrown, a
    // vector leaves its old buffer behind, and once the allocator keeps
    // large buffers in its heap (after any such buffer was freed) the old
    // ones stay resident: a fifth more memory for every line held.
    const std::size_t lines = limits_.block / short_line + 1;
    block.line_starts.reserve(lines);
    block.run_starts.reserve(lines);
    block.runs.reserve(2 * lines);
    block.line_starts.push_back(0);
    block.run_starts.push_back(0);
}

std::uint64_t Scrollback::end_line() const {
    const Block& last = blocks_.back();
    return last.first_line + last.line_starts.size();
}

bool Scrollback::empty() const {
    return blocks_.size() == 1 && blocks_.back().text.empty();
}

void Scrollback::append(std::string_view text, ColourTag tag, Rgb rgb) {
    if (text.empty()) {
        return;
    }
    while (true) {
        const auto line_end = text.find('\n');
        append_to_open_line(text.substr(0, line_end), tag, rgb);
        if (line_end == std::string_view::npos) {
            break;
        }
        end_open_line();
        text.remove_prefix(line_end + 1);
    }
    keep_within_storage();
}

std::size_t Scrollback::open_line_length() const {
    const Block& last = blocks_.back();
    return last.text.size() - last.line_starts.back();
}

void Scrollback::append_to_open_line(std::string_view piece, ColourTag tag, Rgb rgb) {
    while (!piece.empty()) {
        if (open_line_length() >= limits_.longest_line) {
            end_open_line();
            continue;
        }
        std::size_t take = std::min(piece.size(), limits_.longest_line - open_line_length());
        // A line cut at the bound is cut between characters.
        while (take > 0 && take < piece.size() &&
               (static_cast<unsigned char>(piece[take]) & 0xc0U) == 0x80) {
            --take;
        }
        if (take == 0) {
            end_open_line();
            continue;
        }
        if (blocks_.back().text.size() + take > limits_.block &&
            blocks_.back().line_starts.size() > 1) {
            move_open_line_to_new_block();
        }
        Block& last = blocks_.back();
        if (last.runs.size() == last.run_starts.back() || last.runs.back().tag != tag ||
            last.runs.back().rgb != rgb) {
            last.runs.push_back({static_cast<std::uint32_t>(open_line_length()), tag, rgb});
        }
        last.text.append(piece.data(), take);
        last.units += units_in(piece.substr(0, take));
        piece.remove_prefix(take);
    }
}

void Scrollback::end_open_line() {
    Block& last = blocks_.back();
    last.text.push_back('\n');
    ++last.units;
    if (last.text.size() >= limits_.block) {
        earlier_storage_ += storage_of(last);
        start_block(last.first_line + last.line_starts.size(), last.first_offset + last.text.size(),
                    last.first_unit + last.units);
        return;
    }
    last.line_starts.push_back(static_cast<std::uint32_t>(last.text.size()));
    last.run_starts.push_back(static_cast<std::uint32_t>(last.runs.size()));
}

// The open line does not fit in its block: it starts the next block, so a
// block always holds whole lines and dropping it drops whole lines.
void Scrollback::move_open_line_to_new_block() {
    Block& old = blocks_.back();
    const std::uint32_t start = old.line_starts.back();
    const std::uint32_t first_run = old.run_starts.back();
    const std::string text = old.text.substr(start);
    const std::vector<TextRun> runs(old.runs.begin() + first_run, old.runs.end());
    const std::uint64_t units = units_in(text);
    old.text.resize(start);
    old.line_starts.pop_back();
    old.run_starts.pop_back();
    old.runs.resize(first_run);
    old.units -= units;
    old.unit_marks.clear();
    earlier_storage_ += storage_of(old);
    start_block(old.first_line + old.line_starts.size(), old.first_offset + old.text.size(),
                old.first_unit + old.units);
    Block& moved = blocks_.back();
    moved.text = text;
    moved.runs = runs;
    moved.units = units;
}

void Scrollback::keep_within_storage() {
    const std::size_t notice_blocks = dropped_lines_ > 0 ? 1 : 0;
    if (storage_bytes() <= limits_.storage || blocks_.size() <= notice_blocks + 1) {
        return;
    }
    const std::size_t target = limits_.storage - limits_.storage / 4;
    if (notice_blocks > 0) {
        earlier_storage_ -= storage_of(blocks_.front());
        blocks_.pop_front();
    }
    while (blocks_.size() > 1 && storage_bytes() > target) {
        earlier_storage_ -= storage_of(blocks_.front());
        blocks_.pop_front();
    }
    const Block& kept = blocks_.front();
    dropped_lines_ = kept.first_line;
    Block notice;
    notice.text = dropped_notice(dropped_lines_) + "\n";
    notice.first_line = kept.first_line - 1;
    // Offsets are only ever compared as differences, so wrapping below zero
    // is harmless.
    notice.first_offset = kept.first_offset - notice.text.size();
    notice.units = notice.text.size();
    notice.first_unit = kept.first_unit - notice.units;
    notice.line_starts.push_back(0);
    notice.run_starts.push_back(0);
    notice.runs.push_back({0, ColourTag::debug});
    earlier_storage_ += storage_of(notice);
    blocks_.push_front(std::move(notice));
}

std::size_t Scrollback::block_of(std::uint64_t line) const {
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), line,
        [](std::uint64_t number, const Block& block) { return number < block.first_line; });
    return after == blocks_.begin() ? 0 : static_cast<std::size_t>(after - blocks_.begin() - 1);
}

const Scrollback::Block& Scrollback::block_holding(std::uint64_t line) const {
    return blocks_[block_of(line)];
}

TextBlock Scrollback::block(std::size_t index) const {
    const Block& block = blocks_[index];
    return {block.first_line, block.text, block.line_starts};
}

std::uint32_t Scrollback::start_in_block(std::uint64_t line) const {
    const Block& block = block_holding(line);
    return block.line_starts[line - block.first_line];
}

LineView Scrollback::line(std::uint64_t number) const {
    const Block& block = block_holding(number);
    const std::size_t index = number - block.first_line;
    const bool last_in_block = index + 1 == block.line_starts.size();
    const std::size_t start = block.line_starts[index];
    std::size_t end = last_in_block ? block.text.size() : block.line_starts[index + 1] - 1;
    if (last_in_block && number != last_line()) {
        --end;  // its LF
    }
    const std::size_t first_run = block.run_starts[index];
    const std::size_t end_run = last_in_block ? block.runs.size() : block.run_starts[index + 1];
    return {std::string_view(block.text).substr(start, end - start),
            std::span(block.runs).subspan(first_run, end_run - first_run)};
}

std::uint64_t Scrollback::size() const {
    return blocks_.back().first_offset + blocks_.back().text.size() - blocks_.front().first_offset;
}

std::uint64_t Scrollback::absolute_offset_of(TextPosition position) const {
    if (position.line < first_line()) {
        return blocks_.front().first_offset;
    }
    if (position.line > last_line()) {
        return blocks_.front().first_offset + size();
    }
    const Block& block = block_holding(position.line);
    const std::uint64_t column =
        std::min<std::uint64_t>(position.column, line_length(position.line));
    return block.first_offset + block.line_starts[position.line - block.first_line] + column;
}

std::uint64_t Scrollback::offset_of(TextPosition position) const {
    return absolute_offset_of(position) - blocks_.front().first_offset;
}

std::size_t Scrollback::block_at_offset(std::uint64_t offset) const {
    const std::uint64_t base = blocks_.front().first_offset;
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), offset,
                                        [base](std::uint64_t wanted, const Block& block) {
                                            return wanted < block.first_offset - base;
                                        });
    return static_cast<std::size_t>(after - blocks_.begin() - 1);
}

TextPosition Scrollback::position_at(std::uint64_t offset) const {
    offset = std::min(offset, size());
    const Block& block = blocks_[block_at_offset(offset)];
    const std::uint64_t in_block = offset - (block.first_offset - blocks_.front().first_offset);
    const auto after =
        std::upper_bound(block.line_starts.begin(), block.line_starts.end(), in_block);
    const auto index = static_cast<std::size_t>(after - block.line_starts.begin() - 1);
    return {block.first_line + index, in_block - block.line_starts[index]};
}

std::string Scrollback::text_between(std::uint64_t from, std::uint64_t to) const {
    to = std::min(to, size());
    std::string text;
    if (from >= to) {
        return text;
    }
    text.reserve(to - from);
    const std::uint64_t base = blocks_.front().first_offset;
    for (std::size_t index = block_at_offset(from); index < blocks_.size(); ++index) {
        const Block& block = blocks_[index];
        const std::uint64_t start = block.first_offset - base;
        if (start >= to) {
            break;
        }
        const std::uint64_t begin = std::max(from, start) - start;
        const std::uint64_t end = std::min<std::uint64_t>(to - start, block.text.size());
        text.append(block.text, begin, end - begin);
    }
    return text;
}

std::uint64_t Scrollback::unit_size() const {
    return blocks_.back().first_unit + blocks_.back().units - blocks_.front().first_unit;
}

// Marks are added as the block's text grows and stay right: text is only
// ever appended to a block, in whole characters, or cut off with its marks.
const std::vector<Scrollback::UnitMark>& Scrollback::unit_marks_of(const Block& block) {
    std::vector<UnitMark>& marks = block.unit_marks;
    if (marks.empty()) {
        marks.push_back({});
    }
    const std::string_view text = block.text;
    UnitMark at = marks.back();
    while (at.byte + unit_mark_stride <= text.size()) {
        const std::size_t next = at.byte + unit_mark_stride;
        while (at.byte < next) {
            const std::size_t length = character_length(text, at.byte);
            at.units += static_cast<std::uint32_t>(units_of_length(length));
            at.byte += static_cast<std::uint32_t>(length);
        }
        marks.push_back(at);
    }
    return marks;
}

std::uint64_t Scrollback::units_before(const Block& block, std::size_t byte) {
    if (block.units == block.text.size()) {
        return byte;
    }
    const std::vector<UnitMark>& marks = unit_marks_of(block);
    const auto after = std::upper_bound(
        marks.begin(), marks.end(), byte,
        [](std::size_t wanted, const UnitMark& mark) { return wanted < mark.byte; });
    const UnitMark& mark = *(after - 1);
    return mark.units + units_in(std::string_view(block.text).substr(mark.byte, byte - mark.byte));
}

std::size_t Scrollback::byte_at_units(const Block& block, std::uint64_t units) {
    if (block.units == block.text.size()) {
        return units;
    }
    const std::vector<UnitMark>& marks = unit_marks_of(block);
    const auto after = std::upper_bound(
        marks.begin(), marks.end(), units,
        [](std::uint64_t wanted, const UnitMark& mark) { return wanted < mark.units; });
    std::size_t byte = (after - 1)->byte;
    std::uint64_t counted = (after - 1)->units;
    while (byte < block.text.size()) {
        const std::size_t length = character_length(block.text, byte);
        if (counted + units_of_length(length) > units) {
            break;
        }
        counted += units_of_length(length);
        byte += length;
    }
    return byte;
}

std::uint64_t Scrollback::unit_offset_of(TextPosition position) const {
    if (position.line < first_line()) {
        return 0;
    }
    if (position.line > last_line()) {
        return unit_size();
    }
    const Block& block = block_holding(position.line);
    const std::size_t column = std::min<std::size_t>(position.column, line_length(position.line));
    return block.first_unit - blocks_.front().first_unit +
           units_before(block, block.line_starts[position.line - block.first_line] + column);
}

TextPosition Scrollback::position_at_unit(std::uint64_t units) const {
    units = std::min(units, unit_size());
    const std::uint64_t base = blocks_.front().first_unit;
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), units,
                                        [base](std::uint64_t wanted, const Block& block) {
                                            return wanted < block.first_unit - base;
                                        });
    const Block& block = *(after - 1);
    const std::size_t in_block = byte_at_units(block, units - (block.first_unit - base));
    const auto line_after =
        std::upper_bound(block.line_starts.begin(), block.line_starts.end(), in_block);
    const auto index = static_cast<std::size_t>(line_after - block.line_starts.begin() - 1);
    return {block.first_line + index, in_block - block.line_starts[index]};
}
