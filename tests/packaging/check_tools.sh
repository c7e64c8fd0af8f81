# Sourced by the packaging tests.
# shellcheck shell=bash

# require_tools <package:command>...: fails, naming the Debian package, when a
# command is missing (scripts/test installs them all).
require_tools() {
    local pair missing=0
    for pair in "$@"; do
        if ! command -v "${pair#*:}" >/dev/null; then
            echo "missing ${pair#*:} (Debian package ${pair%%:*})"
            missing=1
        fi
    done
    return "$missing"
}

# practice_server_installed <game host>: whether a build for that host installs
# the practice server, which listens on 127.0.0.1 only and so is shipped only
# with a client built for this machine.
practice_server_installed() {
    [ "$1" = localhost ] || [ "$1" = 127.0.0.1 ]
}

# expected_files <game host> <output>: the sorted paths a build for that host
# installs.
expected_files() {
    local lists=("$here/expected_files.txt")
    practice_server_installed "$1" && lists+=("$here/expected_practice_server_files.txt")
    sort "${lists[@]}" >"$2"
}

# same_files <expected list> <actual list> <what>: both sorted lists of paths.
same_files() {
    if ! diff -u "$1" "$2" >"$2.diff"; then
        echo "$3 differ from those expected (- expected, + found):"
        tail -n +3 "$2.diff"
        return 1
    fi
}
