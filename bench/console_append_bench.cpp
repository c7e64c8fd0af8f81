// Cost of one console append as the console grows, and the memory each line
// keeps. A line is about 80 characters in three colour runs, appended through
// the client's own path (SGR splitting, one edit, scroll to the end) on a
// shown window. Appends come in passes of 64 with the event loop run between
// them, as the poll does; with "pass_batched" each pass is one console batch
// as in the poll, without it every append is laid out on its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "app/console_view.h"
#include "app/tressil_mip_client.h"
#include "process_memory.h"

namespace {

const std::string line =
    "\x1b[31mThe orc swings at you and misses \x1b[32myou parry with your blade "
    "\x1b[0mand step back to the door\n";

constexpr int pass_size = 64;  // appends between two event-loop passes

// Appends one line at a time, ending a pass (and starting the next) every
// pass_size appends.
class Passes {
  public:
    Passes(TressilMIPClient& client, bool batched) : client_(client), batched_(batched) {}

    void append() {
        if (count_++ % pass_size == 0) {
            end_pass();
            if (batched_) {
                batch_.emplace(*client_.output);
            }
        }
        client_.add_output_ansi(line);
    }

    void end_pass() {
        batch_.reset();
        QApplication::processEvents();
    }

  private:
    TressilMIPClient& client_;
    bool batched_;
    std::int64_t count_ = 0;
    std::optional<ConsoleView::Batch> batch_;
};

void BM_ConsoleAppend(benchmark::State& state) {
    const std::int64_t held = state.range(0);
    const bool batched = state.range(1) != 0;
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();

    Passes passes(*client, batched);
    const std::int64_t before = resident_bytes();
    for (std::int64_t i = 0; i < held; ++i) {
        passes.append();
    }
    passes.end_pass();
    const std::int64_t after = resident_bytes();

    for (auto _ : state) {
        passes.append();
    }
    passes.end_pass();
    state.counters["bytes_per_line"] =
        static_cast<double>(after - before) / static_cast<double>(held);
}

// Filling a million lines takes minutes, so each size runs once with a fixed
// number of appends instead of being repeated to settle an iteration count.
BENCHMARK(BM_ConsoleAppend)
    ->ArgNames({"lines_held", "pass_batched"})
    ->ArgsProduct({{10'000, 1'000'000}, {0, 1}})
    ->Iterations(20'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
