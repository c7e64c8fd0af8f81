#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>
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

template <typename Batch>
void append_events(std::vector<Event>& events, Batch&& batch) {
    for (Event& event : to_events(std::forward<Batch>(batch))) {
        events.push_back(std::move(event));
    }
}

// Feeds every chunk and then ends the stream, which turns whatever is still
// held into a last line, so that two framers holding different text differ.
template <typename Framer>
std::vector<Event> feed_and_flush(const std::vector<std::string>& chunks) {
    Framer framer;
    std::vector<Event> events;
    for (const std::string& chunk : chunks) {
        append_events(events, framer.feed(chunk));
    }
    append_events(events, framer.finish());
    return events;
}

// A chunk and how long the stream then stays quiet; the framer is asked for
// a quiet spell's prompt at the end of that pause, as a reader's tick would,
// and then told of a command the player sent, if one was.
struct TimedChunk {
    std::string bytes;
    std::chrono::milliseconds pause_after{0};
    bool sent_after = false;
};

// Pauses of up to a little over the quiet spell, often none; now and then a
// command sent.
inline std::vector<TimedChunk> with_random_pauses(const std::vector<std::string>& chunks,
                                                  std::mt19937& random) {
    static constexpr std::array<int, 8> pauses = {0, 0, 0, 50, 100, 150, 199, 200};
    std::uniform_int_distribution<std::size_t> pick(0, pauses.size() - 1);
    std::uniform_int_distribution<int> send(0, 7);
    std::vector<TimedChunk> timed;
    timed.reserve(chunks.size());
    for (const std::string& chunk : chunks) {
        timed.push_back(
            {chunk, std::chrono::milliseconds(pauses[pick(random)]), send(random) == 0});
    }
    return timed;
}

// What a framer made of timed chunks: its events, and after each chunk when
// its quiet spell was to end, in milliseconds of the stream (-1: never).
struct Framed {
    std::vector<Event> events;
    std::vector<long long> quiet_due;

    friend bool operator==(const Framed&, const Framed&) = default;
};

template <typename Framer>
Framed feed_timed_and_flush(const std::vector<TimedChunk>& chunks, std::size_t held_limit) {
    Framer framer(held_limit);
    Framed framed;
    const std::chrono::steady_clock::time_point start{};
    std::chrono::steady_clock::time_point now = start;
    for (const TimedChunk& chunk : chunks) {
        append_events(framed.events, framer.feed(chunk.bytes, now));
        const auto due = framer.quiet_due();
        framed.quiet_due.push_back(
            due ? std::chrono::duration_cast<std::chrono::milliseconds>(*due - start).count() : -1);
        if (chunk.pause_after.count() > 0) {
            now += chunk.pause_after;
            append_events(framed.events, framer.quiet(now));
        }
        if (chunk.sent_after) {
            append_events(framed.events, framer.command_sent());
        }
    }
    append_events(framed.events, framer.finish());
    return framed;
}
