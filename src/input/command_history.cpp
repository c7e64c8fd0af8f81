#include "input/command_history.h"

#include <utility>

namespace {

int size_of(const std::deque<std::string>& history) {
    return static_cast<int>(history.size());
}

}  // namespace

void history_record(std::deque<std::string>& history, int& index, std::string command) {
    history.push_back(std::move(command));
    if (history.size() > history_capacity) {
        history.pop_front();
    }
    index = size_of(history);
}

std::optional<std::string> history_step_up(const std::deque<std::string>& history, int& index) {
    if (history.empty() || index <= 0) {
        return std::nullopt;
    }
    --index;
    return history.at(static_cast<std::size_t>(index));
}

std::optional<std::string> history_step_down(const std::deque<std::string>& history, int& index) {
    const int newest = size_of(history) - 1;
    if (!history.empty() && index < newest) {
        ++index;
        return history.at(static_cast<std::size_t>(index));
    }
    // Stepping past the newest entry leaves an empty line to type on. With an
    // empty history the starting cursor -1 counts as "at the newest" too.
    if (index == newest) {
        index = size_of(history);
        return std::string();
    }
    return std::nullopt;
}
