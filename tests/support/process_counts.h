#pragma once

#include <dirent.h>

#include <thread>

// How many threads this process runs and how many descriptors it holds, as
// the kernel counts them: what a test counts to see that nothing leaked.
inline int entries_in(const char* directory) {
    int count = 0;
    if (DIR* entries = opendir(directory)) {
        while (const dirent* entry = readdir(entries)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        closedir(entries);
    }
    return count;
}

// ThreadSanitizer starts a helper thread of its own with the process's first
// thread; one started and joined first puts it in every count.
inline int thread_count() {
    static const bool runtime_started = [] {
        std::thread([] {}).join();
        return true;
    }();
    return runtime_started ? entries_in("/proc/self/task") : 0;
}

// The directory being read holds one descriptor of its own while it is read.
inline int descriptor_count() {
    return entries_in("/proc/self/fd") - 1;
}
