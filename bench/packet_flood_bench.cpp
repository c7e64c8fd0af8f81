// A server that refreshes the panel very often: 100,000 MIP packets (HP, SP
// and the room, each one different) sent over loopback within one second, in
// a hundred slices 10 ms apart. The time reported is from the first byte sent
// until the shown client has applied the last packet, the poll and the
// repaints included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/tressil_mip_client.h"
#include "support/loopback_listener.h"

namespace {

constexpr int packets = 100'000;
constexpr int slices = 100;
constexpr std::chrono::milliseconds slice_gap{10};

std::string packet_line(int n) {
    return "\x1b[999zHP:" + std::to_string(n % 100) + "|MAXHP:100|SP:" + std::to_string(n % 80) +
           "|MAXSP:80|ROOM:Room " + std::to_string(n) + "\x1b[998z\r\n";
}

std::vector<std::string> slices_of_packets() {
    std::vector<std::string> out(slices);
    for (int n = 0; n < packets; ++n) {
        out[static_cast<size_t>(n / (packets / slices))] += packet_line(n);
    }
    return out;
}

void BM_HundredThousandPacketsInASecond(benchmark::State& state) {
    const std::vector<std::string> slice_texts = slices_of_packets();
    const std::string last_room = "Room " + std::to_string(packets - 1);
    for (auto _ : state) {
        LoopbackListener listener;
        auto window = std::make_unique<QWidget>();
        auto client = std::make_unique<TressilMIPClient>(window.get());
        window->show();
        QApplication::processEvents();
        client->connect_to_mud("127.0.0.1", listener.port());
        Peer server = listener.accept();

        QElapsedTimer elapsed;
        elapsed.start();
        std::thread sender([&] {
            const auto start = std::chrono::steady_clock::now();
            for (size_t i = 0; i < slice_texts.size(); ++i) {
                std::this_thread::sleep_until(start + slice_gap * static_cast<int>(i));
                server.send(slice_texts[i]);
            }
        });
        while (client->player_state.room != last_room) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        state.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        sender.join();
    }
    state.counters["packets_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * packets, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredThousandPacketsInASecond)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
