/*
 * Remembers the largest backlog since the last release; when a pass leaves nothing waiting and
 * that peak reached `large`, it releases memory and starts afresh.
 */
#include "net/backlog_memory.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

BacklogMemory::BacklogMemory(std::function<void()> release) : release_(std::move(release)) {}

void BacklogMemory::after_pass(std::size_t waiting) {
    largest_ = std::max(largest_, waiting);
    if (waiting == 0 && largest_ >= large) {
        largest_ = 0;
        release_();
    }
}

void BacklogMemory::release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
