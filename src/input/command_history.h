#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

// The commands sent, oldest first, and the cursor that Up and Down move over
// them. The cursor is -1 before anything is sent and one past the newest
// entry after every send.
inline constexpr std::size_t history_capacity = 100;

// Appends a sent command unchanged (repeats and blanks included), dropping
// the oldest when full, and puts the cursor one past the newest.
void history_record(std::deque<std::string>& history, int& index, std::string command);

// Each step returns the text to put into the command entry ("" clears it),
// or nothing when the entry is to be left alone.
std::optional<std::string> history_step_up(const std::deque<std::string>& history, int& index);
std::optional<std::string> history_step_down(const std::deque<std::string>& history, int& index);
