# Sourced by the tests that run the real client on Xvfb.
# shellcheck shell=bash

# on_own_x_server <screen> <script> [args...]
# Runs the script again on an X server of its own (x_server.sh, a screen of
# the given geometry); returns at once when it already runs on one. Call it
# before in_own_network_namespace: X servers started in namespaces of their
# own cannot see one another and take the same display number.
on_own_x_server() {
    [ -n "${TRESSIL_X_SERVER:-}" ] && return 0
    export TRESSIL_X_SERVER=1
    unset QT_QPA_PLATFORM
    exec "$(dirname "${BASH_SOURCE[0]}")/x_server.sh" "$@"
}

# in_own_network_namespace <script> [args...]
# Runs the script again in a network namespace of its own, where it may
# listen on the game's port whatever this machine runs; returns only when no
# namespace can be had. The script must call it before anything else.
in_own_network_namespace() {
    [ -n "${TRESSIL_NETNS:-}" ] && return 0
    export TRESSIL_NETNS=1
    if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
        exec unshare --net "$@"
    elif unshare --user --map-root-user --net true 2>/dev/null; then
        exec unshare --user --map-root-user --net "$@"
    fi
    unset TRESSIL_NETNS
    return 1
}

# start_client <client> [log]
# Starts the client and waits for its window; sets `pid` and `window`.
start_client() {
    "$1" >"${2:-/dev/null}" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tressil MUD" | head -n 1)
    [ -n "$window" ] || { echo "no client window"; kill "$pid"; return 1; }
    xdotool windowfocus --sync "$window"
}

# click_connect: presses the connect button of `window`, at the right end of
# the top bar.
click_connect() {
    local width
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    xdotool mousemove --window "$window" $((width - 40)) 17 click 1
}
