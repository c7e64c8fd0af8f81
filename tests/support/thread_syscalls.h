#pragma once

#include <dirent.h>
#include <sys/syscall.h>

#include <fstream>
#include <string>

// True when some thread of this process is blocked in the system call with
// this number (from <sys/syscall.h>): how a test knows that another thread
// is inside a receive or a connect before it stops it there.
inline bool some_thread_is_in(long syscall_number) {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* task = readdir(tasks)) {
        std::ifstream syscall(std::string("/proc/self/task/") + task->d_name + "/syscall");
        long number = -1;
        if (syscall >> number && number == syscall_number) {
            found = true;
            break;
        }
    }
    closedir(tasks);
    return found;
}

// True when some thread waits in poll(), which glibc makes one of two calls.
inline bool some_thread_is_polling() {
#ifdef SYS_poll
    if (some_thread_is_in(SYS_poll)) {
        return true;
    }
#endif
    return some_thread_is_in(SYS_ppoll);
}
