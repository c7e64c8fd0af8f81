#!/usr/bin/env bash
# window_manager_test.sh <client>
#
# Runs window_manager_test.py against the built client under openbox, on X
# screens of laptop sizes, each on an X server of its own with a D-Bus
# session, where the accessibility bus starts on demand.
set -uo pipefail
client=$1
here=$(cd "$(dirname "$0")" && pwd)
unset QT_QPA_PLATFORM

failed=0
for screen in 1366x768 1280x720; do
    echo "== screen $screen"
    # Debian's Python, whose gi and Atspi modules come with the packages.
    if ! "$here/../support/x_server.sh" "${screen}x24" dbus-run-session -- \
        env PYTHONPATH="$here" /usr/bin/python3 "$here/window_manager_test.py" "$client"; then
        failed=1
    fi
done
exit "$failed"
