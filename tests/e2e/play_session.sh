#!/usr/bin/env bash
# play_session.sh <client> <practice server> <window closer> <screenshot tool> <work dir>
#
# Plays the built client against the practice server the way a player does,
# on a real X server with real input: clicks "Connect to Tressil", types a
# name, "score" and "look", presses Up and Return, hunts, walks west and
# fights, takes a screenshot while a war runs, and closes the window while
# still connected. Then checks what the server received, in order, and that
# the client exited with status 0.
#
# TRESSIL_E2E_ZOOM_STEPS=N presses Ctrl+Plus N times before the play, so the
# screenshot shows the console's font N steps larger (0, the default, keeps
# the default size).
#
# TRESSIL_E2E_WINDOW_SIZE=WxH plays in a window of that size, as a tiling
# window manager would give it, on a screen large enough to hold it.
#
# Every step waits for what it needs, never for a fixed time: the server runs
# with --log-input, and each command waits until the server's log holds it.
#
# The client always connects to port 2222, so the session runs in a network
# namespace of its own when it can; otherwise it needs port 2222 to be free
# and is skipped (exit 77) when it is not.
set -euo pipefail
client=$1 server=$2 closer=$3 screenshot=$4 work=$5
zoom_steps=${TRESSIL_E2E_ZOOM_STEPS:-0}
[[ $zoom_steps =~ ^[0-9]+$ ]] || { echo "TRESSIL_E2E_ZOOM_STEPS is not a count: $zoom_steps"; exit 2; }
window_size=${TRESSIL_E2E_WINDOW_SIZE:-}
[[ -z $window_size || $window_size =~ ^[0-9]+x[0-9]+$ ]] ||
    { echo "TRESSIL_E2E_WINDOW_SIZE is not WxH: $window_size"; exit 2; }
mkdir -p "$work"

# The X server starts before the network namespace: servers started in
# namespaces of their own cannot see one another and take the same display.
if [ -z "${TRESSIL_E2E_DISPLAY:-}" ]; then
    export TRESSIL_E2E_DISPLAY=1
    unset QT_QPA_PLATFORM
    screen=1280x900x24
    [ -n "$window_size" ] && screen=2560x1440x24
    exec "$(dirname "$0")/../support/x_server.sh" "$screen" "$0" "$@"
fi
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

# wait_for <seconds> <what> <command...>: runs the command every tenth of a
# second until it succeeds; gives up after the seconds, which are generous
# for a busy machine.
wait_for() {
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "gave up waiting for $what"
            return 1
        fi
        sleep 0.1
    done
}

log=$work/server.log
# The lines the server received, without the client number.
received() {
    sed -n 's/^client [0-9]*: //p' "$log"
}
received_at_least() {
    [ "$(received | wc -l)" -ge "$1" ]
}
listening() {
    (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null
}
connected() {
    [ -n "$(ss -Htn state established '( dport = :2222 )')" ]
}

# A war every ten seconds: announced at 5 s into each period, begun at 6 s,
# won at 10 s.
war_period_ms=10000
"$server" --port 2222 --war-period $((war_period_ms / 1000)) --log-input >"$log" 2>&1 &
server_pid=$!
started_ms=$(date +%s%3N)
trap 'kill "$server_pid" ${client_pid:-} 2>/dev/null || true' EXIT

# A war that has run two seconds and has a second left: the panel shows it
# "Active" with its clock going.
war_running() {
    local phase=$((($(date +%s%3N) - started_ms) % war_period_ms))
    [ "$phase" -ge 8000 ] && [ "$phase" -lt 9000 ]
}

wait_for 60 "the practice server" listening
"$client" >"$work/client.log" 2>&1 &
client_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
[ -n "$window" ] || { echo "no client window"; kill "$client_pid"; exit 1; }
if [ -n "$window_size" ]; then
    xdotool windowsize --sync "$window" "${window_size%x*}" "${window_size#*x}"
fi
xdotool windowfocus --sync "$window"
# X delivers input in order, so the font has grown before the connect click
# below is handled and every line of the session is shown at the new size.
for _ in $(seq "$zoom_steps"); do
    xdotool key ctrl+plus
done

# say <keys> <lines>: types the keys (text, or "key NAME" for a key), then
# presses Return until the server has received that many lines. Return on
# the emptied entry of a sent command sends nothing; on the text an entry
# keeps when its command could not be sent yet, it tries again.
say() {
    local keys=$1 lines=$2
    if [[ $keys == key\ * ]]; then
        xdotool key "${keys#key }"
    else
        xdotool type --delay 30 "$keys"
    fi
    for _ in $(seq 20); do
        xdotool key Return
        wait_for 3 "line $lines" received_at_least "$lines" >/dev/null && return 0
    done
    echo "the server did not receive line $lines ($keys)"
    return 1
}

# The connect button sits at the right end of the top bar.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH - 40)) 17 click 1
wait_for 60 "the connection" connected
say "Rook" 1
# The login line makes the client identify itself half a second later.
wait_for 60 "the identification" received_at_least 3
say "score" 4
say "look" 5
say "key Up" 6
say "hunt Vex" 7
say "west" 8
say "fight" 9
wait_for 60 "a war two seconds old" war_running
"$screenshot" "$window" "$work/session.png"

source "$(dirname "$0")/../support/close_client.sh"
close_client "$closer" "$window" "$client_pid" || { cat "$work/client.log"; exit 1; }

kill "$server_pid"
wait "$server_pid" 2>/dev/null || true

expected='Rook
\e[997mMIP_CLIENT\e[996m
mip_enable
score
look
look
hunt Vex
west
fight'
if [ "$(received)" != "$expected" ]; then
    echo "the server received:"
    received
    echo "expected:"
    echo "$expected"
    exit 1
fi
echo "session played; screenshot in $work/session.png"
