#pragma once

#include <dirent.h>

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

inline int thread_count() {
    return entries_in("/proc/self/task");
}

// The directory being read holds one descriptor of its own while it is read.
inline int descriptor_count() {
    return entries_in("/proc/self/fd") - 1;
}
