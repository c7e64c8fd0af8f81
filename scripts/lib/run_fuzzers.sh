#!/usr/bin/env bash
# run_fuzzers.sh <dir of fuzzers> <corpus root> <seconds each>
# Runs every *_fuzzer in the directory for a bounded time, starting from a
# copy of its seed corpus so the repository's seeds stay as committed.
set -euo pipefail
bin_dir=$1 corpus_root=$2 seconds=$3
shopt -s nullglob
for fuzzer in "$bin_dir"/*_fuzzer; do
    name=$(basename "$fuzzer")
    work=$(mktemp -d)
    if [ -d "$corpus_root/$name" ]; then
        cp -r "$corpus_root/$name/." "$work/"
    fi
    echo "-- $name for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -max_len=8192 \
        -artifact_prefix="$work/" "$work" 2>"$work.log" || {
        tail -n 60 "$work.log"
        echo "$name found a failure; the input is in $work"
        exit 1
    }
    grep -E "stat::number_of_executed_units|Done" "$work.log" | tail -n 2
    rm -rf "$work" "$work.log"
done
