// silent_listener PORT: a host that never answers on 127.0.0.1:PORT, for
// tests of the real program. Prints "ready" once listening and then waits
// until it is killed.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "support/loopback_listener.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: silent_listener PORT\n");
        return 2;
    }
    try {
        const SilentListener listener(std::stoi(argv[1]));
        std::printf("ready\n");
        std::fflush(stdout);
        while (true) {
            pause();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "silent_listener: %s\n", e.what());
        return 1;
    }
}
