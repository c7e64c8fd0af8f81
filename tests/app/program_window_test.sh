#!/usr/bin/env bash
# Starts the real client under Xvfb, waits for its window, checks its whole
# title and that it carries the icon in each size (a ;-list), asks it to close
# as a window manager would, and expects the program to exit with status 0.
set -euo pipefail
client=$1 closer=$2 title=$3 icon_sizes=${4//;/ }
unset QT_QPA_PLATFORM

exec "$(dirname "$0")/../support/x_server.sh" 1280x1024x24 bash -c '
    set -u
    client=$1 closer=$2 title=$3 icon_sizes=$4 helpers=$5
    "$client" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
    if [ -z "$window" ]; then
        echo "no window of the client appeared"
        kill "$pid"
        exit 1
    fi
    shown=$(xdotool getwindowname "$window")
    if [ "$shown" != "$title" ]; then
        echo "window title: \"$shown\", expected \"$title\""
        kill "$pid"
        exit 1
    fi
    expected_icons=$(for size in $icon_sizes; do echo "Icon ($size x $size):"; done)
    # -len: xprop reads only the first 250,000 bytes of a property by default.
    shown_icons=$(xprop -len 1000000 -id "$window" _NET_WM_ICON |
        grep -o "Icon ([0-9]* x [0-9]*):" | sort -t "(" -k2 -n)
    if [ "$shown_icons" != "$expected_icons" ]; then
        printf "window icons:\n%s\nexpected:\n%s\n" "$shown_icons" "$expected_icons"
        kill "$pid"
        exit 1
    fi
    source "$helpers"
    close_client "$closer" "$window" "$pid"
' bash "$client" "$closer" "$title" "$icon_sizes" "$(dirname "$0")/../support/close_client.sh"
