#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "net/batch_events.h"
#include "net/event.h"

// Ways of cutting one stream into the chunks a reader would receive.

inline std::vector<std::string> byte_by_byte(std::string_view stream) {
    std::vector<std::string> chunks;
    for (const char c : stream) {
        chunks.emplace_back(1, c);
    }
    return chunks;
}

// Chunks of 1 to `longest` bytes, cut where the generator says.
inline std::vector<std::string> random_split(std::string_view stream, std::mt19937& random,
                                             std::size_t longest) {
    std::vector<std::string> chunks;
    std::uniform_int_distribution<std::size_t> length(1, longest);
    while (!stream.empty()) {
        const std::size_t size = std::min(length(random), stream.size());
        chunks.emplace_back(stream.substr(0, size));
        stream.remove_prefix(size);
    }
    return chunks;
}

// Feeds every chunk and then a lone LF, which turns whatever is still held
// into a last line, so that two framers holding different text differ.
template <typename Framer>
std::vector<Event> feed_and_flush(const std::vector<std::string>& chunks) {
    Framer framer;
    std::vector<Event> events;
    for (const std::string& chunk : chunks) {
        for (Event& event : to_events(framer.feed(chunk))) {
            events.push_back(std::move(event));
        }
    }
    for (Event& event : to_events(framer.feed("\n"))) {
        events.push_back(std::move(event));
    }
    return events;
}
