#pragma once

#include <cstdint>
#include <string>

// When a line of the console arrived: whole seconds since 1970 on the local
// wall clock (the time zone's offset from UTC added in), so that its time of
// day and date are plain arithmetic. Four bytes a line, enough until 2106.
using ArrivalTime = std::uint32_t;

// "HH:MM:SS", as a line's time is shown before it and saved.
std::string clock_text(ArrivalTime time);

// "YYYY-MM-DD HH:MM:SS".
std::string date_and_clock_text(ArrivalTime time);
