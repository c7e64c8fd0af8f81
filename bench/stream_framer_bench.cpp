// Framing throughput on the traffic a game sends, beside a plain memchr scan
// for LF over the same bytes, and the cost of 16 MiB without any LF (the
// case where a framer that re-examines held text goes quadratic). Every
// stream is fed in 4096-byte chunks, as the reader receives it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "net/event.h"
#include "net/stream_framer.h"

namespace {

constexpr std::size_t stream_size = std::size_t{16} << 20;
constexpr std::size_t chunk_size = 4096;

const std::string start_marker = "\x1b[999z";
const std::string end_marker = "\x1b[998z";

// A line of 80 visible characters in three colour runs, ending in CR LF.
std::string coloured_line(std::size_t n) {
    std::string words = "The orc swings at you " + std::to_string(n % 1000) + " and you parry";
    words.resize(80, '.');
    return "\x1b[1;31m" + words.substr(0, 30) + "\x1b[0;32m" + words.substr(30) + "\x1b[0m\r\n";
}

// Mostly coloured lines; now and then a packet on a line of its own, a
// packet without a line end, and a prompt; with `utf8`, one line in eight
// of accented text, so that hardly a chunk is ASCII throughout.
std::string typical_traffic(bool utf8) {
    std::string stream;
    stream.reserve(stream_size + chunk_size);
    for (std::size_t n = 0; stream.size() < stream_size; ++n) {
        stream += utf8 && n % 8 == 2 ? "\xc3\x96"
                                       "ffne die T\xc3\xbc"
                                       "r, caf\xc3\xa9 se\xc3\xb1"
                                       "or\r\n"
                                     : coloured_line(n);
        if (n % 16 == 0) {
            stream.append(start_marker).append("HP:37|MAXHP:50|SP:12|MAXSP:40");
            stream.append(end_marker).append("\r\n");
        }
        if (n % 40 == 0) {
            stream.append(start_marker).append("ROOM:The Arena").append(end_marker);
            stream.append("HP: 37/50 SP: 12/40 > ");
        }
    }
    stream.resize(stream_size);
    return stream;
}

std::string without_line_feeds(bool with_hp) {
    const std::string piece = with_hp ? "\x1b[32mHP: 37/50 SP: 12/40 \x1b[0mThe orc waits. "
                                      : "\x1b[32mThe orc \x1b[0mwaits by the door. ";
    std::string stream;
    stream.reserve(stream_size + piece.size());
    while (stream.size() < stream_size) {
        stream += piece;
    }
    stream.resize(stream_size);
    return stream;
}

void frame_in_chunks(benchmark::State& state, const std::string& stream) {
    for (auto _ : state) {
        StreamFramer framer;
        std::size_t events = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunk_size) {
            events += framer.feed(std::string_view(stream).substr(at, chunk_size)).size();
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

// Built before the benchmarks start, so that building them leaves no
// trace in the heap that one benchmark sees and the other does not.
const std::string typical = typical_traffic(false);
const std::string typical_utf8 = typical_traffic(true);
const std::string plain_without_line_feeds = without_line_feeds(false);
const std::string hp_without_line_feeds = without_line_feeds(true);

void BM_FrameTypicalTraffic(benchmark::State& state) {
    frame_in_chunks(state, state.range(0) != 0 ? typical_utf8 : typical);
}

// The least any framer must do: find every LF in every chunk.
void BM_MemchrScanTypicalTraffic(benchmark::State& state) {
    const std::string& stream = typical;
    for (auto _ : state) {
        std::size_t line_feeds = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunk_size) {
            const char* next = stream.data() + at;
            const char* const end = next + std::min(chunk_size, stream.size() - at);
            while ((next = static_cast<const char*>(std::memchr(
                        next, '\n', static_cast<std::size_t>(end - next)))) != nullptr) {
                ++line_feeds;
                ++next;
            }
        }
        benchmark::DoNotOptimize(line_feeds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

// The least a framer that hands out each line as a std::string of its own
// must do: the scan above, plus one allocation and copy per line. It shows
// why the framer hands out each chunk's events as one batch instead.
void BM_LinesAsEventsTypicalTraffic(benchmark::State& state) {
    const std::string& stream = typical;
    for (auto _ : state) {
        std::size_t lines = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunk_size) {
            std::string_view chunk = std::string_view(stream).substr(at, chunk_size);
            std::vector<Event> events;
            for (std::size_t lf = chunk.find('\n'); lf != std::string_view::npos;
                 lf = chunk.find('\n')) {
                events.push_back({EventKind::line, std::string(chunk.substr(0, lf))});
                chunk.remove_prefix(lf + 1);
            }
            lines += events.size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_FrameWithoutLineFeeds(benchmark::State& state) {
    frame_in_chunks(state, state.range(0) != 0 ? hp_without_line_feeds : plain_without_line_feeds);
}

BENCHMARK(BM_FrameTypicalTraffic)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrScanTypicalTraffic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesAsEventsTypicalTraffic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutLineFeeds)->ArgName("hp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
