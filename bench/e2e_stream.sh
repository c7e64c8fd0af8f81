#!/usr/bin/env bash
# e2e_stream.sh [CLIENT [BASELINE]]
#
# The built client under a virtual X server (Xvfb) against a scripted server
# on loopback (e2e_stream_server.py), the way a player sees the game: it
# presses F5 to connect, the server sends a stream, and this prints, for each
# of the streams E2E_STREAMS ("own coloured": the project's own stream of few
# colours, and lines of 80 columns in random 256-colour and 24-bit colours)
#   - paced: E2E_RATE lines/s (5000) for E2E_SECONDS (20): the client's CPU
#     per line and share of one core, and the X server's share;
#   - flood: E2E_FLOOD_LINES lines (200000) as fast as the client reads them:
#     lines/s, CPU per line (client and X server);
#   - idle: connected, no traffic, for E2E_IDLE_SECONDS (10) once the text
#     cursor's blink has come to rest (E2E_IDLE_SETTLE, 11 s): the client's
#     share of one core, its time on CPU, its wake-ups and their mean cost,
#     and the X server's share;
#   - paced and flood: memory per held line (the client's resident memory after the
#     stream less before the connect, over the lines);
#   - floor: what the idle client's wake-ups cost with no work around them
#     (bench/wake_floor, when it is built beside the client).
# CPU is utime+stime from /proc; an idle phase's, too small for clock ticks,
# is the threads' run time (schedstat). The client is done with a stream when
# its CPU time stops growing for a second. Where tf (TinyFugue 5) or tt++
# (TinTin++) is installed, each plays the same streams in tmux and the
# ratios are printed, for the clients alone and with what draws for them
# (the X server, tmux); otherwise they are skipped. The streams are played
# in E2E_ROUNDS rounds (3), every client once a round, and each figure is
# the median round's, with the range of CPU per line beside it: on a shared
# machine one run can be a quarter off the next.
#
# CLIENT defaults to build/test/src/app/tressil-client. A BASELINE (another
# build of the client, say of the commit before a change) plays every stream
# in the same rounds as "baseline", and its ratios to the peers and this
# client's to it are printed: before and after side by side in one run. The client always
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
# The text cursor blinks until 10 s after the last key (F5 here), then rests:
# the idle figure is the rest that a player's idle window spends most of its time in.
idle_settle=${E2E_IDLE_SETTLE:-11}
baseline=${2:-}
[ -x "$client" ] || { echo "no client at $client"; exit 2; }
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "no baseline client at $baseline"; exit 2; }

# The X server starts before the network namespace, as in the tests.
if [ -z "${E2E_STREAM_DISPLAY:-}" ]; then
    export E2E_STREAM_DISPLAY=1
    unset QT_QPA_PLATFORM
    exec "$root/tests/support/x_server.sh" 1280x900x24 "$0" "$client" $baseline
fi
# x_server.sh is this process's parent, and Xvfb its child.
xserver=$(pgrep -P "$PPID" -x Xvfb | head -n 1)
if [ -z "${E2E_STREAM_ISOLATED:-}" ]; then
    export E2E_STREAM_ISOLATED=1
    if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
        exec unshare --net "$0" "$client" $baseline
    elif unshare --user --map-root-user --net true 2>/dev/null; then
        exec unshare --user --map-root-user --net "$0" "$client" $baseline
    fi
fi
ip link set lo up 2>/dev/null || true
if (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null; then
    echo "port 2222 is taken and no network namespace is available"
    exit 77
fi

work=$(mktemp -d)
pids=()
# The peers run under a tmux server of this run's own: one left from an
# earlier run would start them in that run's network namespace.
tmux_socket=e2e-$$
trap 'kill "${pids[@]}" 2>/dev/null || true; tmux -L "$tmux_socket" kill-server 2>/dev/null || true
      rm -rf "$work"' EXIT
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

# play <program> <stream> <mode> <numbers...>: one run of a build of the
# client against one stream. Prints "lines seconds client_ticks xserver_ticks
# rss_delta_kib".
play() {
    local program=$1 stream=$2 mode=$3 status=$work/$3.status
    shift 3
    : >"$status"
    python3 "$here/e2e_stream_server.py" --port 2222 --status "$status" --stream "$stream" \
        "$mode" "$@" &
    local server=$!
    pids+=("$server")
    wait_for 30 "the server" has_word "$status" listening
    "$program" >"$work/$mode.client.log" 2>&1 &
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
    sleep "$idle_settle"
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


# peer_play <stream> <mode> <command...>: one run of a terminal client in tmux
# against one stream. Prints "lines seconds client_ticks tmux_ticks 0".
peer_play() {
    local stream=$1 mode=$2 status=$work/peer-$2.status session=e2e-peer-$$
    shift 2
    : >"$status"
    local numbers=$flood_lines
    [ "$mode" != paced ] || numbers="$rate $seconds"
    # shellcheck disable=SC2086
    python3 "$here/e2e_stream_server.py" --port 2222 --status "$status" --stream "$stream" \
        "$mode" $numbers &
    local server=$!
    pids+=("$server")
    wait_for 30 "the server" has_word "$status" listening
    # Quoted for the shell tmux starts it with: tt++'s "#session" would be a comment.
    tmux -L "$tmux_socket" new-session -d -s "$session" -x 160 -y 50 "$(printf "%q " "$@")"
    local tmux_pid pid
    tmux_pid=$(tmux -L "$tmux_socket" display-message -p -t "$session" '#{pid}')
    pid=$(tmux -L "$tmux_socket" display-message -p -t "$session" '#{pane_pid}')
    local c0 t0 c1 t1 done_at
    c0=$(cpu_ticks "$pid") t0=$(cpu_ticks "$tmux_pid")
    wait_for 60 "$1's connection" has_word "$status" accepted
    wait_for 600 "the stream" has_word "$status" sent
    done_at=$(wait_quiet "$pid" 300)
    c1=$(cpu_ticks "$pid") t1=$(cpu_ticks "$tmux_pid")
    local lines
    lines=$(awk '$1 == "sent" {print $2}' "$status")
    tmux -L "$tmux_socket" kill-session -t "$session"
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    echo "$lines $(echo "$done_at - $(status_time "$status" accepted)" | bc -l) $((c1 - c0)) $((t1 - t0)) 0"
}

# Debian installs the terminal clients among its games. tf finds the server
# under "localhost"; tt++ takes that for ::1 only and needs the address.
PATH=$PATH:/usr/games
peers=()
if command -v tf >/dev/null; then
    peers+=(tf)
else
    echo "tf (TinyFugue) is not installed: skipped"
fi
if command -v tt++ >/dev/null; then
    peers+=(tintin)
else
    echo "tt++ (TinTin++) is not installed: skipped"
fi
peer_command() {
    case $1 in
        tf) echo tf localhost 2222 ;;
        tintin) echo "tt++ -e '#session e2e 127.0.0.1 2222'" ;;
    esac
}

# Each round plays every client on each stream paced, then flooded, so that
# a shared machine's changing load falls on them alike; each figure is the
# median round's. Lines of $work/results: "client mode lines seconds
# client_ticks drawing_ticks rss_delta_kib", the mode being "paced" or
# "flood" and the stream's name after a slash.
rounds=${E2E_ROUNDS:-3}
streams=${E2E_STREAMS:-own coloured}
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds"
for ((round = 1; round <= rounds; round++)); do
    for stream in $streams; do
        for mode in paced flood; do
            numbers=$flood_lines
            [ "$mode" != paced ] || numbers="$rate $seconds"
            # shellcheck disable=SC2086
            echo "tressil $mode/$stream $(play "$client" "$stream" "$mode" $numbers)" \
                >>"$work/results"
            if [ -n "$baseline" ]; then
                # shellcheck disable=SC2086
                echo "baseline $mode/$stream $(play "$baseline" "$stream" "$mode" $numbers)" \
                    >>"$work/results"
            fi
            for name in "${peers[@]}"; do
                eval "set -- $(peer_command "$name")"
                echo "$name $mode/$stream $(peer_play "$stream" "$mode" "$@")" >>"$work/results"
            done
        done
    done
done

# The median round of each client and stream (by the client's CPU), with the
# range of CPU per line over the rounds, and each peer's ratios to this client.
awk -v hz="$ticks" -v seconds="$seconds" '
function per_line(t, l) { return t / hz / l * 1e6 }
{
    key = $1 " " $2
    n[key]++
    row[key, n[key]] = $0
    cost[key, n[key]] = per_line($5, $3)
    if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
}
END {
    for (k = 1; k <= keys; k++) {
        key = order[k]
        # The median by insertion of the round indices, sorted by cost.
        for (i = 1; i <= n[key]; i++) idx[i] = i
        for (i = 2; i <= n[key]; i++)
            for (j = i; j > 1 && cost[key, idx[j]] < cost[key, idx[j - 1]]; j--) {
                t = idx[j]; idx[j] = idx[j - 1]; idx[j - 1] = t
            }
        split(row[key, idx[int((n[key] + 1) / 2)]], f, " ")
        low = cost[key, idx[1]]; high = cost[key, idx[n[key]]]
        name = f[1]; mode = f[2]; lines = f[3]; secs = f[4]
        share = (mode ~ /^paced/ ? seconds : secs)
        own[key] = per_line(f[5], lines); drawn[key] = per_line(f[6], lines)
        ours_too = (name == "tressil" || name == "baseline")
        drawer = (ours_too ? "X server" : "tmux")
        printf "%-7s %-14s %7.0f lines/s; client %5.2f us/line (%.2f-%.2f), %5.2f%% of a core;",
            name, mode, lines / secs, own[key], low, high, f[5] / hz / share * 100
        printf " %s %5.2f us/line, %5.2f%% of a core", drawer, drawn[key], f[6] / hz / share * 100
        if (ours_too) printf "; memory %6.1f B/held line", f[7] * 1024 / lines
        printf "\n"
    }
    for (k = 1; k <= keys; k++) {
        key = order[k]
        split(key, f, " ")
        ours = "tressil " f[2]
        if (f[1] == "tressil" || f[1] == "baseline" || !(ours in own) || own[key] == 0) continue
        printf "this client / %-6s %-14s alone %.2f, with X server / with tmux %.2f\n", f[1], f[2],
            own[ours] / own[key], (own[ours] + drawn[ours]) / (own[key] + drawn[key])
        if (!(f[2] in best) || own[key] < best[f[2]]) best[f[2]] = own[key]
        both = own[key] + drawn[key]
        if (!(f[2] in best_both) || both < best_both[f[2]]) best_both[f[2]] = both
    }
    # Against the best peer of each stream, alone and with what draws; and
    # against the baseline.
    for (k = 1; k <= keys; k++) {
        split(order[k], f, " ")
        if ((f[1] != "tressil" && f[1] != "baseline") || !(f[2] in best)) continue
        label = (f[1] == "tressil" ? "this client" : "baseline   ")
        printf "%s / best peer %-14s alone %.2f, with X server / with tmux %.2f\n", label, f[2],
            own[order[k]] / best[f[2]], (own[order[k]] + drawn[order[k]]) / best_both[f[2]]
    }
    for (k = 1; k <= keys; k++) {
        split(order[k], f, " ")
        base = "baseline " f[2]
        if (f[1] != "tressil" || !(base in own) || own[base] == 0) continue
        printf "this client / baseline  %-14s alone %.2f, with X server %.2f\n", f[2],
            own[order[k]] / own[base], (own[order[k]] + drawn[order[k]]) / (own[base] + drawn[base])
    }
}' "$work/results"

idle
# What waking alone costs here, under the idle figure: the client's 50 ms
# poll and its reader's 0.1 s receive time-out with nothing else around them.
floor=$(dirname "$client")/../../bench/wake_floor
if [ -x "$floor" ]; then
    "$floor" --window "$idle_seconds" 2>/dev/null | sed 's/^/floor  /'
else
    echo "no wake_floor beside the client: the floor is skipped"
fi
