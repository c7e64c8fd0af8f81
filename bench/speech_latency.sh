#!/usr/bin/env bash
# speech_latency.sh [CLIENT]
#
# The speech latency targets, with the real Orca screen reader and the real
# client: plays the end-to-end screen reader test's scenario (a login with a
# password, a fight, the review keys, a 2,000-line flood) through
# tests/app/orca_session.sh, on an X server, D-Bus session and accessibility
# bus of its own, and prints what Orca said for the login and the fight, each
# latency (sent to spoken) and whether each target is met: every game line
# and alert said within 3 s of being sent, the line after the flood within
# 5 s (speech_latency.py). Exits 1 when a target is missed, 77 when Orca is
# not installed or port 2222 cannot be had.
#
# SPEECH_LATENCY_LOAD=N runs N busy loops beside it for the run, as other
# jobs load a shared machine; `taskset -c 0,1 bash bench/speech_latency.sh`
# gives everything two cores, as a small CI machine has.
#
# CLIENT defaults to build/test/src/app/tressil-client.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
client=${1:-$root/build/test/src/app/tressil-client}
[ -x "$client" ] || { echo "no client at $client"; exit 2; }

busy=()
trap 'for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
for ((i = 0; i < ${SPEECH_LATENCY_LOAD:-0}; i++)); do
    (while :; do :; done) &
    busy+=($!)
done
[ "${#busy[@]}" -eq 0 ] || echo "with ${#busy[@]} busy loops beside it"
"$root/tests/app/orca_session.sh" "$here/speech_latency.py" "$client" localhost
