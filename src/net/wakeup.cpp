#include "net/wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Wakeup::~Wakeup() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Wakeup::signal() const {
    if (fd_ >= 0) {
        const std::uint64_t one = 1;
        // Fails only when the count is at its maximum, which wakes as well.
        static_cast<void>(::write(fd_, &one, sizeof one));
    }
}

void Wakeup::clear() const {
    if (fd_ >= 0) {
        std::uint64_t count = 0;
        // Fails only when nothing was signalled.
        static_cast<void>(::read(fd_, &count, sizeof count));
    }
}
