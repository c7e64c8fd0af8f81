#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "practice_server/client_session.h"
#include "practice_server/listener.h"

namespace practice {

// Accepts clients and serves each on a thread of its own.
class PracticeServer {
  public:
    static constexpr std::size_t max_clients = 64;

    PracticeServer(const Listener& listener, SessionSettings settings)
        : listener_(listener), settings_(settings) {}
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    // Serves until `wake_fd` turns readable, then tells every client goodbye
    // and waits for their threads.
    void run(int wake_fd);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void accept_waiting_clients();
    void start_session(int fd);
    void join_finished();
    void stop_all();

    const Listener& listener_;
    SessionSettings settings_;
    Roster roster_;
    std::atomic<bool> stopping_{false};
    std::vector<Worker> workers_;
};

}  // namespace practice
