/*
 * Accepts clients on one thread and serves each on a thread of its own. The run loop polls the
 * listener and a wake descriptor, and joins threads that have raised their done flag. Stopping
 * sets the shared stopping_ flag and then waits for the remaining threads.
 */
#include "practice_server/server.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "practice_server/socket_io.h"

namespace practice {

namespace {

constexpr int reap_every_ms = 1000;
constexpr std::chrono::milliseconds turned_away_linger{500};
constexpr std::string_view full = "The practice server is full; try again later.\r\n";

}  // namespace

PracticeServer::~PracticeServer() {
    stop_all();
}

void PracticeServer::run(int wake_fd) {
    std::array<pollfd, 2> watched{{{listener_.fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}}};
    while (true) {
        for (pollfd& entry : watched) {
            // An interrupted poll may leave revents untouched, so old results are cleared first.
            entry.revents = 0;
        }
        // The timeout lets finished threads be joined even when nobody connects.
        const int ready = ::poll(watched.data(), watched.size(), reap_every_ms);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            break;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            accept_waiting_clients();
        }
        join_finished();
    }
    stop_all();
}

void PracticeServer::accept_waiting_clients() {
    while (true) {
        const int fd = listener_.accept_client();
        if (fd < 0) {
            return;
        }
        // Joined before counting, so sessions that have ended do not take up places.
        join_finished();
        if (workers_.size() >= max_clients) {
            send_all(fd, full, stopping_);
            close_gracefully(fd, turned_away_linger);
            continue;
        }
        start_session(fd);
    }
}

void PracticeServer::start_session(int fd) {
    // Shared by the thread and its Worker, so the flag outlives whichever lets go first.
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([fd, done, this] {
            serve_client(fd, settings_, roster_, stopping_);
            done->store(true);
        });
        workers_.push_back({std::move(thread), std::move(done)});
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

void PracticeServer::join_finished() {
    // Gathers the finished workers at the end; their flag is the thread's last step, so joining
    // them hardly waits.
    const auto finished = std::partition(workers_.begin(), workers_.end(),
                                         [](const Worker& w) { return !w.done->load(); });
    for (auto it = finished; it != workers_.end(); ++it) {
        it->thread.join();
    }
    workers_.erase(finished, workers_.end());
}

void PracticeServer::stop_all() {
    // Set before joining, so that sessions can see it and end. A second call, as from the
    // destructor after run, finds no workers.
    stopping_.store(true);
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
    workers_.clear();
}

}  // namespace practice
