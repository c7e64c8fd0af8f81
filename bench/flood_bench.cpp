// The whole client against a flood: the practice server sends 200,000 lines
// (coloured text with prompts and MIP packets mixed in) as fast as the socket
// takes them, then closes. Reports lines per second from the connect to
// "*** Disconnected ***", the longest time the event loop was kept busy in one
// go (a poll pass and the repaint after it), the largest backlog of events
// that waited for the UI thread, and the peak memory. With --go-ahead the
// server also ends every tenth line with a telnet GA, as servers that end
// their prompts so do.
//
//   flood_bench [lines] [--go-ahead]    (default 200000 lines)
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/tressil_mip_client.h"
#include "stall_probe.h"

namespace {

// Starts the practice server in flood mode on a free port; returns the port.
int start_flood_server(QProcess& server, const QString& lines, bool go_ahead) {
    QStringList args = {"--port", "0", "--flood", lines};
    if (go_ahead) {
        args << "--flood-go-ahead";
    }
    server.start(PRACTICE_SERVER_PATH, args);
    if (!server.waitForReadyRead(10'000)) {
        return 0;
    }
    const auto match = QRegularExpression(R"(127\.0\.0\.1:(\d+))")
                           .match(QString::fromLatin1(server.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    QString lines("200000");
    bool go_ahead = false;
    for (int i = 1; i < argc; ++i) {
        if (QString(argv[i]) == "--go-ahead") {
            go_ahead = true;
        } else {
            lines = argv[i];
        }
    }

    QProcess server;
    const int port = start_flood_server(server, lines, go_ahead);
    if (port == 0) {
        std::fprintf(stderr, "flood_bench: the practice server did not start\n");
        return 1;
    }

    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();
    const long memory_before = peak_resident_kib();

    StallProbe probe;
    std::size_t largest_backlog = 0;
    probe.on_tick = [&] {
        largest_backlog = std::max(largest_backlog, client->message_queue->waiting_bytes());
    };

    QElapsedTimer elapsed;
    elapsed.start();
    client->connect_to_mud("127.0.0.1", port);
    probe.start();
    // The connect ends off the UI thread; then the flood runs until the
    // reader's end is handed over. Sleeps until the next event: the overload
    // with a time limit never waits, and a loop of it would spin a core.
    while (client->link.connecting() || client->connected->load()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    probe.stop();

    std::printf("lines: %s%s\n", qPrintable(lines), go_ahead ? ", a GA after every tenth" : "");
    std::printf("connect to '*** Disconnected ***': %.2f s\n", seconds);
    std::printf("lines per second: %.0f\n", lines.toDouble() / seconds);
    std::printf("longest event-loop stall: %lld ms\n", static_cast<long long>(probe.longest_ms()));
    std::printf("largest backlog waiting for the UI: %.1f MiB\n",
                static_cast<double>(largest_backlog) / (1 << 20));
    std::printf("peak memory: %.1f MiB (%.1f MiB before connecting)\n",
                static_cast<double>(peak_resident_kib()) / 1024,
                static_cast<double>(memory_before) / 1024);
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
