#!/usr/bin/env bash
# first_window_test.sh <client> <window closer>
#
# Starts the real client on X screens of several sizes and checks the size
# its window opens at: 1200x800 where the screen holds it, otherwise the
# screen's size (Xvfb has no panels, so its whole screen is available).
set -uo pipefail
client=$1 closer=$2
unset QT_QPA_PLATFORM
helpers=$(dirname "$0")/../support/close_client.sh
x_server=$(dirname "$0")/../support/x_server.sh

# opens_at <screen> <expected WxH>
opens_at() {
    "$x_server" "$1x24" bash -c '
        set -u
        client=$1 closer=$2 expected=$3 helpers=$4
        "$client" &
        pid=$!
        window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
        if [ -z "$window" ]; then
            echo "no window of the client appeared"
            kill "$pid"
            exit 1
        fi
        eval "$(xdotool getwindowgeometry --shell "$window")"
        source "$helpers"
        close_client "$closer" "$window" "$pid" >/dev/null || exit 1
        if [ "${WIDTH}x${HEIGHT}" != "$expected" ]; then
            echo "the window opened at ${WIDTH}x${HEIGHT}, expected $expected"
            exit 1
        fi
    ' bash "$client" "$closer" "$2" "$helpers"
}

failed=0
while read -r screen expected; do
    if opens_at "$screen" "$expected"; then
        echo "screen $screen: $expected"
    else
        echo "screen $screen: FAILED"
        failed=1
    fi
done <<'CASES'
1920x1080 1200x800
1280x720 1200x720
1024x600 1024x600
CASES
exit "$failed"
