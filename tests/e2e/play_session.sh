#!/usr/bin/env bash
# play_session.sh <client> <practice server> <window closer> <screenshot tool> <work dir>
#
# Plays the built client against the practice server the way a player does,
# on a real X server with real input: clicks "Connect to Tressil", types a
# name, "score" and "look", presses Up and Return, hunts, walks west and
# fights, waits for a war, takes a screenshot, and closes the window while
# still connected. Then checks what
# the server received and that the client exited with status 0.
#
# The client always connects to port 2222, so the session runs in a network
# namespace of its own when it can; otherwise it needs port 2222 to be free
# and is skipped (exit 77) when it is not.
set -euo pipefail
client=$1 server=$2 closer=$3 screenshot=$4 work=$5
mkdir -p "$work"

if [ -z "${TRESSIL_E2E_ISOLATED:-}" ]; then
    export TRESSIL_E2E_ISOLATED=1
    if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
        exec unshare --net "$0" "$@"
    elif unshare --user --map-root-user --net true 2>/dev/null; then
        exec unshare --user --map-root-user --net "$0" "$@"
    fi
fi
ip link set lo up 2>/dev/null || true
if (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null; then
    echo "port 2222 is taken and no network namespace is available: skipped"
    exit 77
fi

# With a 20 s war period a war is announced 10 s after the server starts,
# begins at 12 s and ends at 20 s: the screenshot at 16 s catches it running.
"$server" --port 2222 --war-period 20 --log-input >"$work/server.log" 2>&1 &
started=$(date +%s)
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null && break
    sleep 0.1
done

unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    set -u
    client=$1 closer=$2 screenshot=$3 work=$4 started=$5 helpers=$6
    "$client" >"$work/client.log" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
    [ -n "$window" ] || { echo "no client window"; kill "$pid"; exit 1; }
    xdotool windowfocus --sync "$window"

    # The connect button sits at the right end of the top bar.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH - 40)) 17 click 1
    sleep 1
    xdotool type --delay 30 "Rook"
    xdotool key Return
    sleep 1.5
    xdotool type --delay 30 "score"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 30 "look"
    xdotool key Return
    sleep 0.5
    xdotool key Up Return
    sleep 0.5
    xdotool type --delay 30 "hunt Vex"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 30 "west"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 30 "fight"
    xdotool key Return
    while [ $(($(date +%s) - started)) -lt 16 ]; do sleep 0.2; done
    "$screenshot" "$window" "$work/session.png"

    source "$helpers"
    close_client "$closer" "$window" "$pid" || { cat "$work/client.log"; exit 1; }
' bash "$client" "$closer" "$screenshot" "$work" "$started" \
    "$(dirname "$0")/../support/close_client.sh"

kill "$server_pid"
wait "$server_pid" 2>/dev/null || true

# The lines the server received, without the client number.
received=$(sed -n 's/^client [0-9]*: //p' "$work/server.log")
expected='Rook
\e[997mMIP_CLIENT\e[996m
mip_enable
score
look
look
hunt Vex
west
fight'
if [ "$received" != "$expected" ]; then
    echo "the server received:"
    echo "$received"
    echo "expected:"
    echo "$expected"
    exit 1
fi
echo "session played; screenshot in $work/session.png"
