#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The practice server binary, started with the given options on a port of
// its own choosing, which it prints before serving.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> args) {
        args.insert(args.begin(), PRACTICE_SERVER_PATH);
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_fd_ = out[0];
    }

    ~ServerProcess() {
        if (pid_ > 0) {
            stop();
        }
        if (out_fd_ >= 0) {
            ::close(out_fd_);
        }
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The next line the server prints, or nothing once it has exited.
    std::optional<std::string> next_line() {
        std::string line;
        char c = 0;
        while (::read(out_fd_, &c, 1) == 1) {
            if (c == '\n') {
                return line;
            }
            line += c;
        }
        return std::nullopt;
    }

    // The port from the server's first line, or 0 when it printed none.
    int port() {
        if (port_ == 0) {
            const std::string prefix = "Practice server listening on 127.0.0.1:";
            const auto line = next_line();
            if (line && line->starts_with(prefix)) {
                port_ = std::stoi(line->substr(prefix.size()));
            }
        }
        return port_;
    }

    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    // The exit status after `signal` (none: just wait), or -1 when it had to
    // be killed after ten seconds.
    int stop(int signal = SIGTERM) {
        if (signal != 0) {
            ::kill(pid_, signal);
        }
        return wait_for_exit();
    }

  private:
    int wait_for_exit() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{20});
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int out_fd_ = -1;
    int port_ = 0;
};
