// Cost of one console append as the console grows, and the memory each line
// keeps. A line is about 80 characters in three colour runs, appended through
// the client's own path (SGR splitting, one edit, scroll to the end) on a
// shown window, with the event loop run between batches as the poll does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "app/tressil_mip_client.h"
#include "process_memory.h"

namespace {

const std::string line =
    "\x1b[31mThe orc swings at you and misses \x1b[32myou parry with your blade "
    "\x1b[0mand step back to the door\n";

constexpr int batch = 64;  // appends between two event-loop passes

void append_lines(TressilMIPClient& client, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        client.add_output_ansi(line);
        if (i % batch == 0) {
            QApplication::processEvents();
        }
    }
}

void BM_ConsoleAppend(benchmark::State& state) {
    const std::int64_t held = state.range(0);
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();

    const std::int64_t before = resident_bytes();
    append_lines(*client, held);
    QApplication::processEvents();
    const std::int64_t after = resident_bytes();

    std::int64_t appended = 0;
    for (auto _ : state) {
        client->add_output_ansi(line);
        if (++appended % batch == 0) {
            QApplication::processEvents();
        }
    }
    state.counters["bytes_per_line"] =
        static_cast<double>(after - before) / static_cast<double>(held);
    state.counters["lines_held"] = static_cast<double>(held);
}

// Filling a million lines takes minutes, so each size runs once with a fixed
// number of appends instead of being repeated to settle an iteration count.
BENCHMARK(BM_ConsoleAppend)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Iterations(20'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform warns on every window geometry change.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
