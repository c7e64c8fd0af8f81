/*
 * The handler passes SIGINT and SIGTERM on as one byte written to a non-blocking pipe, whose write
 * end is kept at file level because a signal handler receives no context.
 */
#include "practice_server/shutdown_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace practice {

namespace {

volatile std::sig_atomic_t write_fd = -1;

void on_signal(int /*signal*/) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 's';
    [[maybe_unused]] const ssize_t written = ::write(write_fd, &byte, 1);
    errno = saved;
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

ShutdownSignal::ShutdownSignal() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    read_fd_ = fds[0];
    write_fd = fds[1];
    handle(SIGPIPE, SIG_IGN);
    handle(SIGINT, on_signal);
    handle(SIGTERM, on_signal);
}

ShutdownSignal::~ShutdownSignal() {
    // The handlers come off before the pipe closes, so a later signal does not write to a closed
    // descriptor.
    handle(SIGINT, SIG_DFL);
    handle(SIGTERM, SIG_DFL);
    ::close(write_fd);
    write_fd = -1;
    ::close(read_fd_);
}

}  // namespace practice
