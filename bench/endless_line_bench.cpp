// A server that never sends a line end: 1 GiB of text without LF goes through
// one framer in the reader's 4 KiB chunks. Held text is handed over as a line
// at each MiB and its block given back, so memory stays flat however long the
// stream runs. Reports the peak resident memory and the time taken.
//
//   endless_line_bench [MiB]    (default 1024)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/stream_framer.h"

namespace {

long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const long mebibytes = argc > 1 ? std::atol(argv[1]) : 1024;
    const std::size_t total = static_cast<std::size_t>(mebibytes) << 20;
    std::string chunk(4096, 'x');
    for (std::size_t i = 0; i < chunk.size(); i += 80) {
        chunk[i] = ' ';
    }
    const long before = peak_resident_kib();
    StreamFramer framer;
    std::size_t lines = 0;
    std::size_t line_bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t fed = 0; fed < total; fed += chunk.size()) {
        const EventBatch events = framer.feed(chunk, std::chrono::steady_clock::now());
        for (const EventView event : events) {
            ++lines;
            line_bytes += event.text.size();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fed: %ld MiB without a line end, in 4096-byte chunks\n", mebibytes);
    std::printf("handed over: %zu lines, %zu MiB\n", lines, line_bytes >> 20);
    std::printf("time: %.2f s (%.0f MiB/s)\n", seconds, static_cast<double>(mebibytes) / seconds);
    std::printf("peak memory: %.1f MiB (%.1f MiB before the stream)\n",
                static_cast<double>(peak_resident_kib()) / 1024,
                static_cast<double>(before) / 1024);
    return 0;
}
