#!/usr/bin/env bash
# installed_files_test.sh <cmake> <build dir> <game host>
# Installs the build into a scratch directory as a package would (prefix /usr)
# and checks what desktops and packagers rely on: exactly the expected files
# (the practice server only in a build for this machine, and then named by the
# client's documents, else named nowhere);
# a desktop entry and metainfo that the desktop's own validators accept and
# that name one id with the icons; icons rendered at the size they are filed
# under; man pages that render without warnings and describe every option the
# programs' --help gives; and release notes that name the version the client
# reports.
set -euo pipefail
cmake=$1 build=$2 host=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_tools.sh"
require_tools desktop-file-utils:desktop-file-validate appstream:appstreamcli man-db:man file:file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/install.log"
usr=$work/root/usr
(cd "$usr" && find . -type f | sed 's|^\./||' | sort) >"$work/found"
expected_files "$host" "$work/expected"
same_files "$work/expected" "$work/found" "installed files"

status=0
fail() {
    echo "$*"
    status=1
}

desktop=$(echo "$usr"/share/applications/*.desktop)
metainfo=$(echo "$usr"/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

id=$(basename "$desktop" .desktop)
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the desktop entry's Icon is not $id"
grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
for png in "$usr"/share/icons/hicolor/*x*/apps/"$id".png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not $size: $(file -b "$png")"
done

version=$("$usr/games/tressil-client" --version | sed -n '1s/^tressil-client //p')
first_release=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo")
[ "$first_release" = "<release version=\"$version\"" ] ||
    fail "the metainfo's newest release is $first_release, the client is $version"
changelog_head=$(zcat "$usr/share/doc/tressil-client/changelog.gz" | head -n 1)
[[ "$changelog_head" == "tressil-client ($version) "* ]] ||
    fail "the changelog starts with \"$changelog_head\", the client is $version"

programs=(tressil-client)
practice_server_installed "$host" && programs+=(tressil-practice-server)
naming=
for path in $(cd "$usr/share" && find . -type f | sort); do
    zcat -f "$usr/share/$path" | grep -qF tressil-practice-server && naming+="$path "
done
expected_naming=
if practice_server_installed "$host"; then
    expected_naming="./man/man6/tressil-client.6.gz ./man/man6/tressil-practice-server.6.gz "
    expected_naming+="./metainfo/$id.metainfo.xml "
fi
[ "$naming" = "$expected_naming" ] ||
    fail "the files naming tressil-practice-server are \"$naming\", expected \"$expected_naming\""

# One line per paragraph (MANWIDTH) and ASCII hyphens (C locale), so options
# are found whole.
for program in "${programs[@]}"; do
    page=$usr/share/man/man6/$program.6.gz
    LC_ALL=C MANWIDTH=2000 man --warnings -l "$page" >"$work/$program.txt" 2>"$work/$program.warnings"
    [ ! -s "$work/$program.warnings" ] || fail "$page: $(cat "$work/$program.warnings")"
    for option in $("$usr/games/$program" --help | grep -o -- '--[a-z-]*' | sort -u); do
        grep -qF -- "$option" "$work/$program.txt" || fail "$page does not describe $option"
    done
done
exit "$status"
