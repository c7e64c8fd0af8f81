// The client's CPU cost for a steady stream: a scripted server on loopback
// sends the practice server's flood text (prompts and packets mixed in) at a
// fixed number of lines per second, in ticks of 10 ms, then closes. Reports
// the CPU time the whole client process used (UI thread and reader) from the
// connect to "*** Disconnected ***", as a share of one core and per line.
// With "plain", every line is coloured text and nothing else: what the
// console and the line handling cost without the status panel.
//
//   paced_stream_bench [lines_per_second] [seconds] [plain]   (default 5000 20)
//
// Offscreen by default; under xvfb-run with QT_QPA_PLATFORM=xcb it paints
// to a real X server.
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/tressil_mip_client.h"
#include "practice_server/flood.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds tick{10};

// A listening socket on 127.0.0.1; returns its descriptor and port.
std::pair<int, int> listen_on_loopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return {-1, 0};
    }
    return {fd, ntohs(address.sin_port)};
}

bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string plain_line(std::uint64_t n) {
    return "\x1b[3" + std::to_string(1 + n % 6) + "m[" + std::to_string(n + 1) +
           "] Someone swings a rusty blade and misses you by a hair.\r\n";
}

// The server: as many lines as are due at each tick, then the close.
[[noreturn]] void serve_paced(int listener, std::uint64_t per_second, std::uint64_t seconds,
                              bool plain) {
    const int client = ::accept(listener, nullptr, nullptr);
    const std::uint64_t total = per_second * seconds;
    practice::FloodText flood(total);
    const auto start = Clock::now();
    std::uint64_t sent = 0;
    for (auto next = start + tick; sent < total; next += tick) {
        const auto elapsed = std::chrono::duration<double>(next - start).count();
        const auto due =
            std::min(total, static_cast<std::uint64_t>(elapsed * static_cast<double>(per_second)));
        std::string chunk;
        for (; sent < due; ++sent) {
            chunk += plain ? plain_line(sent) : flood.next_chunk(1);
        }
        if (!send_all(client, chunk)) {
            break;
        }
        std::this_thread::sleep_until(next);
    }
    ::close(client);
    std::_Exit(0);
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t per_second = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 5000;
    const std::uint64_t seconds = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20;
    const bool plain = argc > 3 && std::string(argv[3]) == "plain";
    const auto [listener, port] = listen_on_loopback();
    if (listener < 0) {
        std::fprintf(stderr, "paced_stream_bench: cannot listen on loopback\n");
        return 1;
    }
    // Before any thread starts: the child serves and exits.
    const pid_t server = ::fork();
    if (server == 0) {
        serve_paced(listener, per_second, seconds, plain);
    }
    ::close(listener);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    auto window = std::make_unique<QWidget>();
    auto client = std::make_unique<TressilMIPClient>(window.get());
    window->show();
    QApplication::processEvents();

    const double cpu_before = cpu_seconds();
    const auto start = Clock::now();
    client->connect_to_mud("127.0.0.1", port);
    // The connect ends off the UI thread; then the stream runs until the
    // reader's end is handed over. Sleeps until the next event: the overload
    // with a time limit never waits, and a loop of it would spin a core.
    while (client->link.connecting() || client->connected->load()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpu_seconds() - cpu_before;
    ::waitpid(server, nullptr, 0);

    const auto lines = static_cast<double>(per_second * seconds);
    std::printf("lines: %.0f at %llu per second%s\n", lines,
                static_cast<unsigned long long>(per_second), plain ? ", coloured text only" : "");
    std::printf("connect to '*** Disconnected ***': %.2f s\n", wall);
    std::printf("client CPU: %.2f s, %.1f%% of one core, %.1f us per line\n", cpu,
                100.0 * cpu / wall, 1e6 * cpu / lines);
    return 0;
}
