// How fast server lines are handled:
//  - the recognisers alone: clean text in, findings out, on the mix of play
//    and on text that none of them reads;
//  - all of process_line's work on the text (packets, login, colour codes,
//    recognisers) without widgets, and process_line itself on a shown client
//    (offscreen), on a realistic mix of plain, coloured, score, hunt and
//    prompt lines and packets;
//  - one very long line ("Hunt:" repeated, packet start markers, or short
//    packets one after another) at growing sizes up to 1 MiB: the text work,
//    process_line, and the console append alone, so the growth of each can
//    be told apart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/tressil_mip_client.h"
#include "game/line_text.h"
#include "game/recogniser_table.h"
#include "net/event_batch.h"

namespace {

std::string packet(const std::string& body) {
    return std::string(packet_start_marker) + body + std::string(packet_end_marker);
}

// A stretch of play: mostly room and combat text, some of it coloured, with
// the score, hunt and prompt lines and the packets the server mixes in.
std::vector<std::string> mixed_corpus() {
    return {
        "The orc swings at you and misses.",
        "\x1b[31mThe orc hits you with a crushing blow!\x1b[0m",
        "You see a rusty sword lying here.",
        "Rook says, 'anyone up for a hunt near the north gate?'",
        "\x1b[1;33mA gust of wind blows through the hall.\x1b[0m",
        packet("HP:37|MAXHP:50|SP:12|MAXSP:40"),
        "HP: 37/50  SP: 12/40",
        "\x1b[32mYou parry the blow and step back towards the door.\x1b[0m",
        "Class: Mage  Level: (12)  Credits: 2500",
        "Kills: 15  Deaths: 3  Team: Red",
        "You are in: The Arena",
        "Exits: north, east, down.",
        "You see " + packet("ROOM:The Arena|AREA:Castle") + "a shimmering portal.",
        "Hunt: Bob Hunted: none",
        "\x1b[36mEve\x1b[0m has entered the arena from the east.",
        "The crowd roars as the two teams meet in the middle of the sand.",
        packet("HEALS:3|HEALAMOUNT:50|WANDS:1|WANDCHARGES:4|HUNTING:Bob|HUNTEDBY:Nobody"),
        "\x1b[35mA magical barrier shimmers around you.\x1b[0m",
        "You feel a little better.",
        "Blue wins the war!",
    };
}

std::vector<std::string> clean_corpus() {
    std::vector<std::string> clean;
    for (const std::string& line : mixed_corpus()) {
        std::string kept;
        clean.emplace_back(without_colour_codes(without_packets(line), kept));
    }
    return clean;
}

void BM_RecognisersAlone(benchmark::State& state) {
    const RecogniserTable patterns;
    const std::vector<std::string> lines = clean_corpus();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(patterns.find_in_line(lines[next]));
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecognisersAlone);

// The bulk of a flood: text that no recogniser reads, some of it long.
std::vector<std::string> unread_corpus() {
    return {
        "The orc swings at you and misses.",
        "The orc hits you with a crushing blow!",
        "You see a rusty sword lying here.",
        "Rook says, 'anyone up for a hunt near the north gate?'",
        "A gust of wind blows through the hall.",
        "You parry the blow and step back towards the door.",
        "Exits: north, east, down.",
        "Eve has entered the arena from the east.",
        std::string("The crowd roars as the two teams meet in the middle of the sand, and ") +
            "the banners of both sides snap in the wind above the gates.",
        "You feel a little better.",
    };
}

void BM_RecognisersUnreadText(benchmark::State& state) {
    const RecogniserTable patterns;
    const std::vector<std::string> lines = unread_corpus();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(patterns.find_in_line(lines[next]));
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecognisersUnreadText);

// Everything process_line does to a line's text, without the widgets.
void handle_text(const RecogniserTable& patterns, const std::string& line) {
    std::string_view rest = line;
    std::string without;
    if (first_packet_body(line)) {
        without = without_packets(line);
        rest = without;
    }
    benchmark::DoNotOptimize(patterns.is_login(rest));
    std::string clean;
    benchmark::DoNotOptimize(patterns.find_in_line(without_colour_codes(rest, clean)));
}

void BM_LineTextWithoutWidgets(benchmark::State& state) {
    const RecogniserTable patterns;
    const std::vector<std::string> lines = mixed_corpus();
    size_t next = 0;
    for (auto _ : state) {
        handle_text(patterns, lines[next]);
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LineTextWithoutWidgets);

// A shown client on its own window, as in play.
struct ShownClient {
    ShownClient() : client(std::make_unique<TressilMIPClient>(window.get())) {
        window->show();
        QApplication::processEvents();
        client->logged_in = true;
    }
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<TressilMIPClient> client;
};

constexpr int batch = 64;  // lines between two event-loop passes, as the poll drains

void BM_ProcessLine(benchmark::State& state) {
    ShownClient shown;
    const std::vector<std::string> lines = mixed_corpus();
    size_t next = 0;
    std::int64_t handled = 0;
    for (auto _ : state) {
        shown.client->process_line(lines[next]);
        next = next + 1 == lines.size() ? 0 : next + 1;
        if (++handled % batch == 0) {
            QApplication::processEvents();
        }
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessLine)->Iterations(50'000)->Unit(benchmark::kMicrosecond);

// One kind of line at a time, as the practice server's flood sends them: a
// plain coloured line, a prompt, and a packet of HP, SP and room. The values
// change from one line to the next, as they do in play, so no widget keeps its
// old text. The lines go the poll's way, a batch of them per pass, and each
// pass is followed by the event loop's turn, where the window is repainted:
// work a widget puts off until it is painted is counted too. The figure to
// read is the time per line.
enum class LineKind { plain, prompt, packet };

std::string line_of(LineKind kind, int n) {
    const std::string hp = std::to_string(n % 100);
    const std::string sp = std::to_string(n % 80);
    switch (kind) {
        case LineKind::plain:
            return "\x1b[3" + std::to_string(1 + n % 6) + "m[" + std::to_string(n) +
                   "] Rook swings a rusty blade and misses by a hair.\x1b[0m";
        case LineKind::prompt:
            return "HP: " + hp + "/100 SP: " + sp + "/80 > ";
        case LineKind::packet:
            return packet("HP:" + hp + "|MAXHP:100|SP:" + sp + "|MAXSP:80|ROOM:Room " +
                          std::to_string(n % 7));
    }
    return {};
}

void BM_LineKindThroughThePoll(benchmark::State& state) {
    const auto kind = static_cast<LineKind>(state.range(0));
    ShownClient shown;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ConnectionEvents events;
        for (int i = 0; i < batch; ++i) {
            events.events.add(kind == LineKind::prompt ? EventKind::prompt : EventKind::line,
                              line_of(kind, n++));
        }
        shown.client->message_queue->post(std::move(events));
        state.ResumeTiming();
        shown.client->process_queue();
        QApplication::processEvents();
        if (kind == LineKind::prompt) {
            // In play the next line ends a prompt's console line; without it
            // the prompts would pile up on one ever longer line.
            state.PauseTiming();
            shown.client->add_output("\n");
            state.ResumeTiming();
        }
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * batch) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(kind == LineKind::plain    ? "plain"
                   : kind == LineKind::prompt ? "prompt"
                                              : "packet");
}
BENCHMARK(BM_LineKindThroughThePoll)
    ->DenseRange(0, 2)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

std::string nested_tables(size_t size);
std::string repeated(std::string_view piece, std::int64_t size);

// Hostile values: markup a rich-text label would lay out (a 685-byte nest of
// tables froze the window for a minute), and a megabyte the panel can never
// show. Two values take turns, so the label's text changes every time; the
// window is painted after each. The second argument says how the value
// comes: 0 in a packet line through process_line, 1 as a packet body alone,
// the panel's share, which should cost about what an ordinary packet does.
std::string hostile_value(std::int64_t which) {
    switch (which) {
        case 0:
            return "<b>Mage</b>";
        case 1:
            return R"(<img src="x.png" width=4000 height=4000>)";
        case 2:
            return nested_tables(685);
        default:
            return repeated("x", 1 << 20);
    }
}

void BM_HostileValue(benchmark::State& state) {
    constexpr const char* names[] = {"bold", "image 4000x4000", "685-byte nested tables", "1 MiB"};
    const bool in_a_line = state.range(1) == 0;
    state.SetLabel(std::string(names[state.range(0)]) + (in_a_line ? ", in a line" : ", panel"));
    const std::string value = hostile_value(state.range(0));
    const std::string bodies[] = {"ROOM:" + value + "a", "ROOM:" + value + "b"};
    const std::string lines[] = {packet(bodies[0]), packet(bodies[1])};
    ShownClient shown;
    int n = 0;
    for (auto _ : state) {
        const int turn = n++ % 2;
        if (in_a_line) {
            shown.client->process_line(lines[turn]);
        } else {
            shown.client->process_mip_data(bodies[turn]);
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_HostileValue)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

std::string nested_tables(size_t size) {
    const std::string open = "<table><tr><td>";
    const std::string close = "</td></tr></table>";
    const size_t depth = size / (open.size() + close.size());
    std::string text;
    for (size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += std::string(size - depth * (open.size() + close.size()), 'x');
    for (size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

std::string repeated(std::string_view piece, std::int64_t size) {
    std::string text;
    text.reserve(static_cast<size_t>(size));
    while (static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(piece.size()) <=
           size) {
        text += piece;
    }
    return text;
}

template <const char* Piece>
void BM_LongLineText(benchmark::State& state) {
    const RecogniserTable patterns;
    const std::string line = repeated(Piece, state.range(0));
    for (auto _ : state) {
        handle_text(patterns, line);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <const char* Piece>
void BM_LongLineProcessLine(benchmark::State& state) {
    ShownClient shown;
    const std::string line = repeated(Piece, state.range(0));
    for (auto _ : state) {
        shown.client->process_line(line);
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The console's share of process_line: the same line appended as it is shown.
template <const char* Piece>
void BM_LongLineConsoleOnly(benchmark::State& state) {
    ShownClient shown;
    const std::string line = repeated(Piece, state.range(0)) + "\n";
    for (auto _ : state) {
        shown.client->add_output_ansi(line);
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr char hunt_piece[] = "Hunt:";
constexpr char start_marker_piece[] = "\x1b[999z";
// The most work for packet deletion: one short packet after another.
constexpr char packet_piece[] = "\x1b[999zA\x1b[998z";

BENCHMARK_TEMPLATE(BM_LongLineText, hunt_piece)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineText, start_marker_piece)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineText, packet_piece)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
// The widget runs go once per size: the console keeps every line it shows,
// and a run per size keeps it to one line of each.
BENCHMARK_TEMPLATE(BM_LongLineProcessLine, hunt_piece)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineProcessLine, start_marker_piece)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LongLineConsoleOnly, hunt_piece)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
