// How long the window stops answering while the client connects to a host
// that never answers: a listener on 127.0.0.1 whose backlog is full, so the
// kernel drops every SYN, as a host behind a packet-dropping firewall does.
// Reports how long connect_to_mud held the UI thread, the longest gap of a
// 5 ms timer until the connect gave up (the longest time a key or a paint
// had to wait), and when and how it gave up. For comparison, the same probe
// first runs as long on the idle window: on a busy machine the scheduler
// alone makes gaps of that size.
//
//   connect_stall_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/tressil_mip_client.h"
#include "stall_probe.h"
#include "support/loopback_listener.h"

namespace {

void measure() {
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    std::string dialog;
    client->show_error = [&](const QString& title, const QString& text) {
        dialog = (title + " / " + text).toStdString();
    };
    window->show();
    QApplication::processEvents();

    StallProbe idle;
    idle.on_tick = [&] { window->update(); };
    idle.start();
    QElapsedTimer idle_time;
    idle_time.start();
    while (idle_time.elapsed() < client->link.connect_timeout.count()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    idle.stop();

    const SilentListener never_answers;
    StallProbe probe;
    probe.on_tick = [&] { window->update(); };
    probe.start();
    QElapsedTimer elapsed;
    elapsed.start();
    client->connect_to_mud("127.0.0.1", never_answers.port());
    const qint64 call_ms = elapsed.elapsed();
    while (dialog.empty() && !client->connected->load()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    probe.stop();

    std::printf("connect_to_mud returned after: %lld ms\n", static_cast<long long>(call_ms));
    std::printf("longest event-loop stall while idle: %lld ms\n",
                static_cast<long long>(idle.longest_ms()));
    std::printf("longest event-loop stall while connecting: %lld ms\n",
                static_cast<long long>(probe.longest_ms()));
    std::printf("gave up after: %.2f s\n", static_cast<double>(elapsed.elapsed()) / 1000);
    std::printf("dialog: %s\n", dialog.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    try {
        measure();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "connect_stall_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
