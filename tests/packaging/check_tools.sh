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

# same_files <expected list> <actual list> <what>: both sorted lists of paths.
same_files() {
    if ! diff -u "$1" "$2" >"$2.diff"; then
        echo "$3 differ from tests/packaging/expected_files.txt (- expected, + found):"
        tail -n +3 "$2.diff"
        return 1
    fi
}
