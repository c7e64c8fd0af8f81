#!/usr/bin/env bash
# e2e_stream.sh [CLIENT]
#
# The built client under a virtual X server (Xvfb) against a scripted server
# on loopback (e2e_stream_server.py), the way a player sees the game: it
# presses F5 to connect, the server sends a stream, and this prints
#   - paced: E2E_RATE lines/s (5000) for E2E_SECONDS (20): the client's CPU
#     per line and share of one core, and the X server's share;
#   - flood: E2E_FLOOD_LINES lines (200000) as fast as the client reads them:
#     lines/s, CPU per line (client and X server);
#   - idle: connected, no traffic, for E2E_IDLE_SECONDS (10): the client's
#     share of one core, its time on CPU, its wake-ups and their mean cost,
#     and the X server's share;
#   - paced and flood: memory per held line (the client's resident memory after the
#     stream less before the connect, over the lines).
# CPU is utime+stime from /proc; an idle phase's, too small for clock ticks,
# is the threads' run time (schedstat). The client is done with a stream when
# its CPU time stops growing for a second. Where tf (TinyFugue 5) or tt++
# (TinTin++) is installed, each plays the same streams in tmux and the
# ratios are printed; otherwise they are skipped.
#
# CLIENT defaults to build/test/src/app/tressil-client. The client always
# connects to port 2222, so everything runs in a network namespace of its
# own when one can be made (otherwise port 2222 must be free). Every wait is
# bounded; the run stops by itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
client=${1:-$root/build/test/src/app/tressil-client}
rate=${E2E_RATE:-5000}
seconds=${E2E_SECONDS:-20}
flood_lines=${E2E_FLOOD_LINES:-200000}
idle_seconds=${E2E_IDLE_SECONDS:-10}
[ -x "$client" ] || { echo "no client at $client"; exit 2; }

# The X server starts before the network namespace, as in the tests.
if [ -z "${E2E_STREAM_DISPLAY:-}" ]; then
    export E2E_STREAM_DISPLAY=1
    unset QT_QPA_PLATFORM
    exec "$root/tests/support/x_server.sh" 1280x900x24 "$0" "$client"
fi
# x_server.sh is this process's parent, and Xvfb its child.
xserver=$(pgrep -P "$PPID" -x Xvfb | head -n 1)
if [ -z "${E2E_STREAM_ISOLATED:-}" ]; then
    export E2E_STREAM_ISOLATED=1
    if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
        exec unshare --net "$0" "$client"
    elif unshare --user --map-root-user --net true 2>/dev/null; then
        exec unshare --user --map-root-user --net "$0" "$client"
    fi
fi
ip link set lo up 2>/dev/null || true
if (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null; then
    echo "port 2222 is taken and no network namespace is available"
    exit 77
fi

work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

cpu_ticks() { # utime + stime of a process, in clock ticks
    sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}
# on_cpu_ns <pid>: the time its threads have run, in nanoseconds; finer than
# clock ticks, which an idle client gathers a few of in a minute.
on_cpu_ns() {
    cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d\n", s}'
}
# wake_ups <pid>: how often its threads have blocked and been woken.
wake_ups() {
    cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'
}
rss_kib() {
    awk '/^VmRSS:/ {print $2}' "/proc/$1/status"
}
now() { date +%s.%N; }
# status_time <file> <word>: the time the server noted with that word.
status_time() {
    awk -v w="$2" '$1 == w {print $NF}' "$1"
}
wait_for() { # <seconds> <what> <command...>
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "gave up waiting for $what"; return 1; }
        sleep 0.1
    done
}
has_word() { grep -q "^$2 " "$1" 2>/dev/null; }

# wait_quiet <pid> <limit seconds>: waits until the process's CPU time grows
# by at most a tick in a second; prints the time it last grew by more.
wait_quiet() {
    local pid=$1 deadline=$((SECONDS + $2)) last busy quiet=0 current
    last=$(cpu_ticks "$pid")
    busy=$(now)
    while [ "$quiet" -lt 10 ] && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
        current=$(cpu_ticks "$pid")
        if [ $((current - last)) -gt 0 ]; then
            busy=$(now)
            quiet=0
        else
            quiet=$((quiet + 1))
        fi
        last=$current
    done
    echo "$busy"
}

# play <mode> <numbers...>: one run of the client against one stream.
# Prints "lines seconds client_ticks xserver_ticks rss_delta_kib".
play() {
    local mode=$1 status=$work/$1.status
    shift
    : >"$status"
    python3 "$here/e2e_stream_server.py" --port 2222 --status "$status" "$mode" "$@" &
    local server=$!
    pids+=("$server")
    wait_for 30 "the server" has_word "$status" listening
    "$client" >"$work/$mode.client.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
    [ -n "$window" ] || { echo "no client window"; return 1; }
    xdotool windowfocus --sync "$window"
    wait_quiet "$pid" 30 >/dev/null
    local rss0 cpu0 x0
    rss0=$(rss_kib "$pid") cpu0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$xserver")
    xdotool key F5
    wait_for 60 "the connection" has_word "$status" accepted
    wait_for 600 "the stream" has_word "$status" sent
    local done_at
    done_at=$(wait_quiet "$pid" 300)
    local cpu1 x1 rss1
    cpu1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$xserver") rss1=$(rss_kib "$pid")
    local started lines
    started=$(status_time "$status" accepted)
    lines=$(awk '$1 == "sent" {print $2}' "$status")
    kill "$pid" "$server" 2>/dev/null || true
    wait "$pid" "$server" 2>/dev/null || true
    echo "$lines $(echo "$done_at - $started" | bc -l) $((cpu1 - cpu0)) $((x1 - x0)) $((rss1 - rss0))"
}

# idle: a connected client that receives nothing; prints its share of a
# core and the X server's over idle_seconds.
idle() {
    local status=$work/idle.status
    : >"$status"
    python3 "$here/e2e_stream_server.py" --port 2222 --status "$status" idle &
    local server=$!
    pids+=("$server")
    wait_for 30 "the server" has_word "$status" listening
    "$client" >"$work/idle.client.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
    [ -n "$window" ] || { echo "no client window"; return 1; }
    xdotool windowfocus --sync "$window"
    wait_quiet "$pid" 30 >/dev/null
    xdotool key F5
    wait_for 60 "the connection" has_word "$status" accepted
    wait_quiet "$pid" 30 >/dev/null
    local ns0 w0 x0 ns1 w1 x1
    ns0=$(on_cpu_ns "$pid") w0=$(wake_ups "$pid") x0=$(on_cpu_ns "$xserver")
    sleep "$idle_seconds"
    ns1=$(on_cpu_ns "$pid") w1=$(wake_ups "$pid") x1=$(on_cpu_ns "$xserver")
    kill "$pid" "$server" 2>/dev/null || true
    wait "$pid" "$server" 2>/dev/null || true
    awk -v ns=$((ns1 - ns0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v secs="$idle_seconds" '
    BEGIN {
        printf "idle   connected, no traffic, %d s: client %5.3f%% of a core (%.1f ms on CPU,",
            secs, ns / 1e7 / secs, ns / 1e6
        printf " %.1f wake-ups/s, %.0f us each); X server %5.3f%%\n", w / secs,
            (w > 0 ? ns / 1e3 / w : 0), x / 1e7 / secs
    }'
}

# report <mode> <lines> <seconds> <client ticks> <x ticks> <rss delta kib> [share seconds]
# The share of a core is over the share seconds where given: a paced
# stream's own length, which a loaded machine's late sends do not stretch.
report() {
    awk -v mode="$1" -v lines="$2" -v secs="$3" -v c="$4" -v x="$5" -v kib="$6" \
        -v share="${7:-$3}" -v hz="$ticks" '
    BEGIN {
        printf "%-6s %8d lines in %6.2f s: %8.0f lines/s; client %5.2f us/line, %5.2f%% of a core;",
            mode, lines, secs, lines / secs, c / hz / lines * 1e6, c / hz / share * 100
        printf " X server %5.2f us/line, %5.2f%% of a core; memory %6.1f B/held line\n",
            x / hz / lines * 1e6, x / hz / share * 100, kib * 1024 / lines
    }'
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
read -r p_lines p_secs p_cpu p_x p_kib < <(play paced "$rate" "$seconds")
report paced "$p_lines" "$p_secs" "$p_cpu" "$p_x" "$p_kib" "$seconds"
read -r f_lines f_secs f_cpu f_x f_kib < <(play flood "$flood_lines")
report flood "$f_lines" "$f_secs" "$f_cpu" "$f_x" "$f_kib"
idle

# peer <name> <command...>: a terminal client in tmux on the same streams;
# prints its figures and the ratio of this client's CPU per line to its own.
peer() {
    local name=$1
    shift
    local mode numbers status server session=e2e-$name-$$ pid tmux_pid
    for mode in paced flood; do
        status=$work/$name-$mode.status
        : >"$status"
        if [ "$mode" = paced ]; then numbers="$rate $seconds"; else numbers=$flood_lines; fi
        # shellcheck disable=SC2086
        python3 "$here/e2e_stream_server.py" --port 2222 --status "$status" $mode $numbers &
        server=$!
        pids+=("$server")
        wait_for 30 "the server" has_word "$status" listening
        tmux new-session -d -s "$session" -x 160 -y 50 "$*"
        tmux_pid=$(tmux display-message -p -t "$session" '#{pid}')
        pid=$(tmux display-message -p -t "$session" '#{pane_pid}')
        local c0 t0 c1 t1 done_at
        c0=$(cpu_ticks "$pid") t0=$(cpu_ticks "$tmux_pid")
        wait_for 60 "$name's connection" has_word "$status" accepted
        wait_for 600 "the stream" has_word "$status" sent
        done_at=$(wait_quiet "$pid" 300)
        c1=$(cpu_ticks "$pid") t1=$(cpu_ticks "$tmux_pid")
        local lines secs
        lines=$(awk '$1 == "sent" {print $2}' "$status")
        secs=$(echo "$done_at - $(status_time "$status" accepted)" | bc -l)
        tmux kill-session -t "$session"
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        awk -v name="$name" -v mode="$mode" -v lines="$lines" -v secs="$secs" -v c=$((c1 - c0)) \
            -v t=$((t1 - t0)) -v hz="$ticks" -v p="$p_cpu" -v pl="$p_lines" -v f="$f_cpu" \
            -v fl="$f_lines" '
        BEGIN {
            own = c / hz / lines * 1e6
            ours = (mode == "paced" ? p / pl : f / fl) / hz * 1e6
            printf "%-8s %-6s %8.0f lines/s; %5.2f us/line (+ %5.2f tmux); this client / %s: %.2f\n",
                name, mode, lines / secs, own, t / hz / lines * 1e6, name, (own > 0 ? ours / own : 0)
        }'
    done
}
if command -v tf >/dev/null; then
    peer tf tf localhost 2222
else
    echo "tf (TinyFugue) is not installed: skipped"
fi
if command -v tt++ >/dev/null; then
    peer tintin tt++ -e "#session e2e localhost 2222"
else
    echo "tt++ (TinTin++) is not installed: skipped"
fi
