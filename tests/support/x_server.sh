#!/usr/bin/env bash
# x_server.sh <screen> <command> [args...]
#
# Runs the command on a virtual X server (Xvfb) of its own, with a screen of
# the given geometry ("1280x1024x24"), and returns the command's status.
#
# The server picks a free display number itself (-displayfd), taking its lock
# atomically: `xvfb-run -a` guesses a number from the lock files and returns
# without waiting for its server to end, so a test started just after
# another could be handed the number of a server still going away, and fail
# to connect. This one also waits for its server to end before returning.
# Start it outside any network namespace of a test's own: there the server
# sees no other server's display, and takes the same number as theirs.
#
# The server never resets (-noreset): by default it resets when its last
# client leaves, and drops a client whose connection it accepted meanwhile.
# A test's program starting just as a short-lived client (a screen reader's
# library looking up the accessibility bus, say) closes would then fail to
# open its display.
set -uo pipefail
screen=$1
shift

number=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number" 2>/dev/null &
server=$!
# The server writes its number once it takes connections; a busy machine
# can be slow, so the wait is generous and ends as soon as it is written.
for _ in $(seq 600); do
    grep -q '^[0-9]' "$number" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
display=$(head -n 1 "$number")
rm -f "$number"
if [ -z "$display" ]; then
    echo "x_server.sh: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi

DISPLAY=:$display "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
