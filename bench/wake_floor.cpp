// wake_floor [--window] [SECONDS]
//
// What waking costs on this machine, with no work done at all: one thread
// waits 50 ms at a time in poll(), another runs Qt's event loop with a 50 ms
// timer and nothing else, as the window's queue poll does (with --window, in
// a program that shows an empty window on the display), and a third waits
// on a silent socket with a 0.1 s receive time-out, as a connected reader
// does. Prints each thread's share of one core, its wake-ups a second and
// their mean cost (time on CPU from the threads' schedstat, as e2e_stream.sh
// measures the client). An idle connected client cannot cost less than this
// on the same machine; on a virtual machine a wake-up alone can cost tens
// of microseconds.
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

namespace {

struct Usage {
    std::int64_t on_cpu_ns = 0;
    std::int64_t slices = 0;
};

// The calling thread's time on CPU and the number of times it was scheduled.
Usage thread_usage() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    Usage usage;
    std::int64_t waiting_ns = 0;
    schedstat >> usage.on_cpu_ns >> waiting_ns >> usage.slices;
    return usage;
}

void report(const char* what, const Usage& before, const Usage& after, double seconds) {
    const double ns = static_cast<double>(after.on_cpu_ns - before.on_cpu_ns);
    const double wakes = static_cast<double>(after.slices - before.slices);
    std::printf("%-28s %6.3f%% of a core, %5.1f wake-ups/s, %4.0f us each\n", what,
                ns / 1e7 / seconds, wakes / seconds, wakes > 0 ? ns / 1e3 / wakes : 0.0);
}

struct Spent {
    Usage before;
    Usage after;
};

Spent poll_every_50_ms(std::chrono::steady_clock::time_point end) {
    const Usage before = thread_usage();
    while (std::chrono::steady_clock::now() < end) {
        ::poll(nullptr, 0, 50);
    }
    return {before, thread_usage()};
}

void receive_with_time_out(int fd, std::chrono::steady_clock::time_point end, Spent& spent) {
    timeval timeout{0, 100'000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    spent.before = thread_usage();
    char byte = 0;
    while (std::chrono::steady_clock::now() < end && ::recv(fd, &byte, 1, 0) != 0) {
    }
    spent.after = thread_usage();
}

// Qt's event loop on this thread, woken only by a 50 ms timer whose handler
// does nothing but look at the clock; with `window`, the loop of a program
// that shows an empty window (so needs a display). It is measured from its
// first tick, after the window has been shown and painted.
Spent run_qt_timer(int argc, char** argv, bool window, std::chrono::steady_clock::time_point end) {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QWidget> shown;
    if (window) {
        app = std::make_unique<QApplication>(argc, argv);
        shown = std::make_unique<QWidget>();
        shown->resize(1000, 700);
        shown->show();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTimer timer;
    Spent spent;
    bool started = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!started) {
            started = true;
            spent.before = thread_usage();
        } else if (std::chrono::steady_clock::now() >= end) {
            QCoreApplication::quit();
        }
    });
    timer.start(50);
    QCoreApplication::exec();
    spent.after = thread_usage();
    return spent;
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::string_view(argv[1]) == "--window";
    const int first = window ? 2 : 1;
    const double seconds = argc > first ? std::strtod(argv[first], nullptr) : 10;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: wake_floor [--window] [SECONDS]\n");
        return 2;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        std::perror("socketpair");
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
    Spent receiving;
    std::thread reader(receive_with_time_out, pair[0], end, std::ref(receiving));
    Spent polling;
    std::thread poller([&] { polling = poll_every_50_ms(end); });
    const Spent qt_timer = run_qt_timer(argc, argv, window, end);
    poller.join();
    reader.join();
    report("a 50 ms poll", polling.before, polling.after, seconds);
    report(window ? "an empty Qt window's loop" : "Qt's event loop, 50 ms timer", qt_timer.before,
           qt_timer.after, seconds);
    report("a 0.1 s receive time-out", receiving.before, receiving.after, seconds);
    ::close(pair[0]);
    ::close(pair[1]);
    return 0;
}
