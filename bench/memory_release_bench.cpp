// What handing a drained flood's memory back to the system costs the UI
// thread, on a heap shaped like a long session's: the console at its bound
// (256 MiB of lines kept, the oldest dropped), a flood's backlog of events
// made by a reader thread and freed by the UI thread, and 128 MiB freed in
// 64 KiB holes between blocks still in use. Reports how long the trim takes
// and the longest the UI thread waits in it: all of it when the UI thread
// trims, or its longest allocation (of sizes past its own cache of small
// blocks, which take the heap's lock) while a thread of its own trims. Each
// run measures one way, on a fresh heap:
//
//   memory_release_bench on_the_ui_thread
//   memory_release_bench in_the_background
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/console/scrollback.h"
#include "net/background_task.h"
#include "net/backlog_memory.h"
#include "net/event_batch.h"
#include "net/stream_framer.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A console that has reached its bound and dropped its oldest lines.
void fill_to_the_bound(Scrollback& console) {
    std::uint64_t n = 0;
    while (console.dropped_lines() < 500'000) {
        const std::string line = "You hit the orc " + std::to_string(n++) +
                                 " times; it hits you back, and the crowd roars.\n";
        console.append(line, n % 3 == 0 ? ColourTag::red : ColourTag::white);
    }
}

// 16 MiB of server text cut into events by a reader thread, as a flood's
// backlog waits for the UI thread, then freed here as the poll frees them.
void flood_backlog() {
    std::vector<EventBatch> backlog;
    std::thread reader([&] {
        StreamFramer framer;
        std::string chunk;
        for (int line = 0; chunk.size() < 4000; ++line) {
            chunk += "\x1b[1;32mThe orc " + std::to_string(line) + " flees south.\x1b[0m\r\n";
        }
        for (std::size_t made = 0; made < (std::size_t{16} << 20); made += chunk.size()) {
            backlog.push_back(framer.feed(chunk));
        }
    });
    reader.join();
    backlog.clear();
}

// Blocks of 64 KiB, every other one freed: 128 MiB of free pages that the
// trim hands back one hole at a time. Returns those still in use.
std::vector<std::unique_ptr<char[]>> holes() {
    constexpr std::size_t size = std::size_t{64} << 10;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 4096; ++i) {
        blocks.push_back(std::make_unique<char[]>(size));
        std::fill_n(blocks.back().get(), size, 'x');
    }
    std::vector<std::unique_ptr<char[]>> kept;
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
        kept.push_back(std::move(blocks[i]));
    }
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode != "on_the_ui_thread" && mode != "in_the_background") {
        std::fprintf(stderr, "usage: memory_release_bench on_the_ui_thread|in_the_background\n");
        return 2;
    }
    auto console = std::make_unique<Scrollback>();
    fill_to_the_bound(*console);
    flood_backlog();
    const std::vector<std::unique_ptr<char[]>> kept = holes();

    if (mode == "on_the_ui_thread") {
        const auto start = Clock::now();
        BacklogMemory::release_free_memory();
        const double took = milliseconds(Clock::now() - start);
        std::printf("trim: %.1f ms; the UI thread waited %.1f ms\n", took, took);
        return 0;
    }
    std::atomic<bool> done{false};
    Clock::duration trim{};
    BackgroundTask release([&] {
        const auto start = Clock::now();
        BacklogMemory::release_free_memory();
        trim = Clock::now() - start;
        done.store(true);
    });
    // The UI thread meanwhile allocates as its event loop does.
    Clock::duration longest{};
    const auto asked = Clock::now();
    release.request();
    const Clock::duration ask = Clock::now() - asked;
    // Sizes past the thread's own cache of small blocks, which need the heap.
    for (std::size_t i = 0; !done.load(); ++i) {
        const auto start = Clock::now();
        const auto bytes = std::make_unique<char[]>(2'000 + i * 7'919 % 60'000);
        longest = std::max(longest, Clock::now() - start);
    }
    std::printf(
        "trim: %.1f ms; the UI thread waited %.3f ms to ask, at most %.3f ms in an "
        "allocation\n",
        milliseconds(trim), milliseconds(ask), milliseconds(longest));
    return 0;
}
