#!/usr/bin/env bash
# orca_session.sh <program.py> <client> <the game's host it was built for>
#
# Runs a Python program that plays the real Orca screen reader against the
# built client (orca_test.py, bench/speech_latency.py; both play
# orca_scenario.py, which it finds beside this script) on an X server of its
# own with a D-Bus session of its own (where the accessibility bus starts on
# demand), in a network namespace of its own when it can (the client always
# connects to the game's port); otherwise it needs the port to be free and
# is skipped (exit 77) when it is not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/real_client.sh"

case ${3:-localhost} in
    localhost | 127.0.0.1) ;;
    *) echo "the client is built for $3, not this machine: skipped"; exit 77 ;;
esac
if [ ! -x /usr/bin/orca ]; then
    echo "Orca is not installed (Debian's orca, which scripts/test installs): skipped"
    exit 77
fi
on_own_x_server 1280x900x24 "$0" "$@"
if [ -z "${TRESSIL_ORCA_SESSION:-}" ]; then
    in_own_network_namespace "$0" "$@" || true
    ip link set lo up 2>/dev/null || true
    if (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null; then
        echo "port 2222 is taken and no network namespace is available: skipped"
        exit 77
    fi
    export TRESSIL_ORCA_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
# Debian's Python, whose gi and Atspi modules come with the packages; the
# scenario is imported from here, and no byte code is left in the sources.
export PYTHONPATH=$here${PYTHONPATH:+:$PYTHONPATH} PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$1" "$2"
