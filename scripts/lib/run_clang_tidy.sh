#!/usr/bin/env bash
# run_clang_tidy.sh
# Runs clang-tidy with the checks of the root's .clang-tidy over every source
# file of the project (src, tools, tests, bench, fuzz), one instance per core,
# and fails on any finding. It reads the compile commands of build/tidy, a
# clang build with the fuzzers, configured without precompiled headers or
# unity builds (so each source has a command of its own) and never built: the
# sources need nothing generated but what configuring writes.
set -euo pipefail
source "$(dirname "$0")/common.sh"

tidy=$root/build/tidy
CXX=clang++ cmake -S "$root" -B "$tidy" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRESSIL_BUILD_FUZZERS=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DTRESSIL_UNITY_BUILD=OFF >"$tidy.configure.log" 2>&1 ||
    { cat "$tidy.configure.log"; exit 1; }
log=$tidy.log
if ! run-clang-tidy -p "$tidy" -j "$jobs" -quiet "^$root/(src|tools|tests|bench|fuzz)/" >"$log" 2>&1; then
    grep -E "(warning|error):" "$log" | sort -u
    echo "clang-tidy found the above; its whole output is in $log"
    exit 1
fi
echo "clang-tidy: no findings in $(grep -c '^clang-tidy' "$log") files"
