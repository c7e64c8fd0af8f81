#!/usr/bin/env bash
# first_pixels.sh [CLIENT]
#
# How soon what the server sends is on screen: the built client under a
# virtual X server (Xvfb), beside TinTin++ and TinyFugue in xterm where they
# are installed (apt-get install tintin++ tf5 xterm), on the same bytes, in one
# run. A scripted server notes each send, x11_damage_watch each drawing
# request, both by CLOCK_MONOTONIC; first_pixels.py plays the probes (a line,
# a prompt ended by IAC GA, a question without a line end, a key typed during
# a stream) and prints each figure's median and 90th percentile and the
# ratios. About 40 s a client a round, three rounds.
#
# CLIENT defaults to build/test/src/app/tressil-client; the watch is taken from
# the build beside this script's (build/test/bench). The client always
# connects to port 2222, so everything runs in a network namespace of its own
# when one can be made (otherwise port 2222 must be free).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
client=${1:-$root/build/test/src/app/tressil-client}
watch=${FIRST_PIXELS_WATCH:-$root/build/test/bench/x11_damage_watch}
[ -x "$client" ] || { echo "no client at $client"; exit 2; }
[ -x "$watch" ] || { echo "no x11_damage_watch at $watch"; exit 2; }

source "$root/tests/support/real_client.sh"
on_own_x_server 1280x900x24 "$0" "$client"
in_own_network_namespace "$0" "$client" || true
ip link set lo up 2>/dev/null || true
if (exec 3<>/dev/tcp/127.0.0.1/2222) 2>/dev/null; then
    echo "port 2222 is taken and no network namespace is available"
    exit 77
fi
exec python3 "$here/first_pixels.py" "$client" "$watch"
