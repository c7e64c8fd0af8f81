#!/usr/bin/env bash
# Starts the real client under Xvfb, waits for its window, checks its whole
# title, asks it to close as a window manager would, and expects the program
# to exit with status 0.
set -euo pipefail
client=$1 closer=$2 title=$3
unset QT_QPA_PLATFORM

exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -u
    client=$1 closer=$2 title=$3 helpers=$4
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
    source "$helpers"
    close_client "$closer" "$window" "$pid"
' bash "$client" "$closer" "$title" "$(dirname "$0")/../support/close_client.sh"
