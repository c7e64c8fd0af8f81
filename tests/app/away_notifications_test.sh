#!/usr/bin/env bash
# away_notifications_test.sh <client> <x11_attention_watch> <the game's host it was built for>
#
# Runs away_notifications_test.py against the built client on an X server of
# its own, with a private D-Bus session where the test itself is the
# desktop's notification service. The client always connects to the game's
# port, so this runs in a network namespace of its own when it can;
# otherwise it needs the port to be free and is skipped (exit 77) when it is
# not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/real_client.sh"

case ${3:-localhost} in
    localhost | 127.0.0.1) ;;
    *) echo "the client is built for $3, not this machine: skipped"; exit 77 ;;
esac
on_own_x_server 1280x900x24 "$0" "$@"
if [ -z "${TRESSIL_AWAY_SESSION:-}" ]; then
    in_own_network_namespace "$0" "$@" || true
    ip link set lo up 2>/dev/null || true
    if (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null; then
        echo "port 2222 is taken and no network namespace is available: skipped"
        exit 77
    fi
    export TRESSIL_AWAY_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
# Debian's Python, whose gi module comes with the packages.
exec /usr/bin/python3 "$here/away_notifications_test.py" "$1" "$2"
