#!/usr/bin/env bash
# program_options_test.sh <tressil-client>
# The real program's answers to its arguments, with no display at all: --help
# and --version must answer before Qt starts, and anything else must be refused
# with status 2, not start a client.
set -uo pipefail
client=$1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

status=0
# <case name> <expected status> <stream with the text> <text> <arguments...>
expect() {
    local name=$1 want=$2 stream=$3 text=$4
    shift 4
    local out err got=0
    out=$(mktemp)
    err=$(mktemp)
    timeout 10 "$client" "$@" >"$out" 2>"$err" || got=$?
    local shown=$out quiet=$err
    [ "$stream" = stderr ] && shown=$err quiet=$out
    if [ "$got" -ne "$want" ] || ! grep -q -- "$text" "$shown" || [ -s "$quiet" ]; then
        echo "$name: status $got (expected $want); stdout:"
        cat "$out"
        echo "stderr:"
        cat "$err"
        status=1
    fi
    rm -f "$out" "$err"
}

expect version 0 stdout '^tressil-client [0-9]' --version
expect help 0 stdout '^Usage: tressil-client' --help
expect short_help 0 stdout '^Usage: tressil-client' -h
expect unknown_option 2 stderr "^tressil-client: unknown argument '--connect'" --connect
expect qt_platform_option 2 stderr "^tressil-client: unknown argument '-platform'" -platform offscreen
expect two_options 2 stderr '^Usage: tressil-client' --version --help
exit "$status"
