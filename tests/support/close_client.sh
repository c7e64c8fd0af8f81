# Sourced by the tests that run the real client on Xvfb.
# shellcheck shell=bash

# close_client <window closer> <window id> <client pid>
# Asks the window to close as a window manager would, waits up to ten seconds
# for the client to exit, and returns its exit status (1 if it did not exit).
close_client() {
    local closer=$1 window=$2 pid=$3
    "$closer" "$window"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the client did not exit after its window was closed"
        kill -9 "$pid"
        return 1
    fi
    local status=0
    wait "$pid" || status=$?
    echo "client exit status: $status"
    return "$status"
}
