#!/usr/bin/env bash
# close_during_connect_test.sh <client> <silent listener> <window closer> <host>
#
# The real program on a real X server: "Connect to Tressil" is pressed while
# the game's host never answers (a listener on 127.0.0.1:2222 that drops
# every SYN, in a network namespace of the test's own), and the window is
# closed while the connect still waits. The program must end at once, with
# status 0. Skipped (77) when no namespace can be had, or when the client is
# built for a host other than this machine.
set -euo pipefail
client=$1 listener=$2 closer=$3 host=$4
helpers=$(cd "$(dirname "$0")/../support" && pwd)
# shellcheck source=tests/support/real_client.sh
source "$helpers/real_client.sh"

if [ "$host" != localhost ] && [ "$host" != 127.0.0.1 ]; then
    echo "the client is built for $host: skipped"
    exit 77
fi
on_own_x_server 1280x1024x24 "$0" "$@"
in_own_network_namespace "$0" "$@" || { echo "no network namespace: skipped"; exit 77; }
ip link set lo up

ready=$(mktemp)
"$listener" 2222 >"$ready" &
listener_pid=$!
trap 'kill "$listener_pid" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 100); do
    grep -q ready "$ready" && break
    sleep 0.1
done
grep -q ready "$ready" || { echo "the silent listener did not start"; exit 1; }

bash -c '
    set -u
    client=$1 closer=$2 helpers=$3
    source "$helpers/real_client.sh"
    source "$helpers/close_client.sh"
    start_client "$client" || exit 1
    click_connect
    connecting() { [ -n "$(ss -Htn state syn-sent dst 127.0.0.1:2222)" ]; }
    for _ in $(seq 100); do
        connecting && break
        sleep 0.1
    done
    if ! connecting; then
        echo "the click started no connect to 127.0.0.1:2222"
        kill "$pid"
        exit 1
    fi
    close_client "$closer" "$window" "$pid"
' bash "$client" "$closer" "$helpers"
