/*
 * Turns a line's arrival time into text by plain division, with no time zone lookup. The date form
 * ends with the clock form, so both show the same time of day.
 */
#include "app/console/arrival_time.h"

#include <chrono>

namespace {

constexpr std::uint32_t seconds_a_day = 24 * 60 * 60;

// Fills the new places from the right, so a short value gets leading zeros: 5 in two digits gives
// 05. Higher digits that don't fit are dropped.
void append_digits(std::string& text, unsigned value, int digits) {
    const std::size_t end = text.size() + static_cast<std::size_t>(digits);
    text.resize(end);
    for (std::size_t at = end; at-- > end - static_cast<std::size_t>(digits); value /= 10) {
        text[at] = static_cast<char>('0' + value % 10);
    }
}

}  // namespace

std::string clock_text(ArrivalTime time) {
    // For 3725: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so 01:02:05.
    const std::uint32_t of_day = time % seconds_a_day;
    std::string text;
    append_digits(text, of_day / 3600, 2);
    text += ':';
    append_digits(text, of_day / 60 % 60, 2);
    text += ':';
    append_digits(text, of_day % 60, 2);
    return text;
}

std::string date_and_clock_text(ArrivalTime time) {
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{time / seconds_a_day}}};
    std::string text;
    append_digits(text, static_cast<unsigned>(static_cast<int>(date.year())), 4);
    text += '-';
    append_digits(text, static_cast<unsigned>(date.month()), 2);
    text += '-';
    append_digits(text, static_cast<unsigned>(date.day()), 2);
    text += ' ';
    return text + clock_text(time);
}
