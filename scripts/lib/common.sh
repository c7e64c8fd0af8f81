# Shared by the scripts: the project's root and installing Debian packages.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# TRESSIL_JOBS caps the builds' and tests' parallel jobs (several checkouts
# building on one machine); by default every core.
jobs=${TRESSIL_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Installs the Debian packages that are missing; quiet and quick when all are
# present.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]} with apt-get (a few minutes on a new machine) ..."
    local log
    log=$(mktemp)
    if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
           "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
               --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        echo "Could not install: ${missing[*]}" >&2
        return 1
    fi
    rm -f "$log"
}

# librsvg2-bin renders the icon's PNG sizes from its SVG at build time;
# libutf8proc-dev gives the console characters' widths and grapheme clusters.
build_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libre2-dev libutf8proc-dev libx11-dev
                fonts-dejavu-core librsvg2-bin)
# x11-utils (xprop) reads the window's icon; desktop-file-utils to lintian check
# the install and build and check the Debian package; fonts-noto-mono: the
# console's font must hold where "monospace" resolves to a font Qt does not
# call fixed-pitch; dbus, at-spi2-core and the Atspi bindings read the client
# as a screen reader does, and orca is the screen reader a blind player hears
# it with (its speech-dispatcher comes along; the test makes no sound);
# openbox frames the window as a desktop's window manager would; libc-l10n
# has the C library's translations, which the tests of the client's English
# error texts must see refused; fonts-wqy-microhei has CJK glyphs that the
# console's font lacks, which Qt's fallback draws in their two cells; the
# DAMAGE and XTEST headers build the watch that times the first pixels of
# what arrives (bench/first_pixels.sh).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool iproute2 x11-utils
               clang libclang-rt-14-dev desktop-file-utils appstream man-db file dpkg-dev lintian
               fonts-noto-mono dbus at-spi2-core python3-gi gir1.2-atspi-2.0 openbox libc-l10n
               orca fonts-wqy-microhei libxdamage-dev libxtst-dev)

# clang-tidy's checks, which scripts/test --full runs over the sources.
full_test_packages=(clang-tidy)

# configure_and_build <build dir> [cmake options...]: configures the build
# (its output in <build dir>.configure.log, shown if it fails) and builds it.
# An environment's CMAKE_CXX_COMPILER_LAUNCHER (ccache, say) applies, as CMake
# reads it; the scripts use none of their own.
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs"
}

# build_progress <what is built>: reads a build's output and shows only its
# progress: a heading at the first step, then "[n/N] file" on one line that a
# terminal sees rewritten, or a line for each tenth of the steps elsewhere.
# A build with nothing to do shows nothing.
build_progress() {
    local terminal=0
    [ -t 1 ] && terminal=1
    awk -v what="$1" -v terminal="$terminal" '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            step = substr($0, 2, RLENGTH - 2)
            split(step, n, "/")
            if (!started) {
                print "Building " what " (" n[2] " steps)"
                started = 1
            }
            file = $NF
            sub(/.*\//, "", file)
            if (terminal) {
                printf "\r\033[K  [%s] %s", step, file
            } else if (n[1] == n[2] || int(10 * n[1] / n[2]) > shown) {
                shown = int(10 * n[1] / n[2])
                print "  [" step "]"
            }
            fflush()
        }
        END { if (started && terminal) print "" }'
}
