#!/usr/bin/env bash
# deb_package_test.sh <cpack> <build dir> <game host>
# Builds the Debian package from the build directory, as a packager would with
# `cpack -G DEB`, and checks it: exactly the expected files (the practice
# server only in a package for this machine), section games, dependencies
# found by dpkg-shlibdeps, Qt's Wayland platform recommended, the description
# and the packed client naming the host it was built for, and no lintian
# errors (its other findings are printed for the record).
set -euo pipefail
cpack=$1 build=$2 host=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_tools.sh"
require_tools dpkg-dev:dpkg-shlibdeps file:file lintian:lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") \
    >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    exit 1
fi
deb=$(echo "$work"/out/*.deb)
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort >"$work/found"
expected_files "$host" "$work/expected"
same_files "$work/expected" "$work/found" "the package's files"

status=0
fail() {
    echo "$*"
    status=1
}

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libre2- libutf8proc libstdc++6 libc6; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland: $recommends"
description=$(dpkg-deb -f "$deb" Description)
grep -qF "This build plays on $host, port 2222." <<<"$description" ||
    fail "the description does not name $host"
if practice_server_installed "$host"; then
    grep -qF "also holds tressil-practice-server" <<<"$description" ||
        fail "the description does not name the practice server it holds"
else
    ! grep -qF tressil-practice-server <<<"$description" ||
        fail "the description names a practice server the package does not hold"
fi

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/games/tressil-client" --version | grep -qxF "game server: $host:2222" ||
    fail "the packed client does not play on $host"

lintian_status=0
lintian --fail-on error --tag-display-limit 0 --info "$deb" >"$work/lintian" 2>&1 || lintian_status=$?
grep -v "running with root privileges" "$work/lintian" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"
exit "$status"
