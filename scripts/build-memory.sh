#!/usr/bin/env bash
# scripts/build-memory.sh [LIMIT_MIB]
# What the run command's build asks of a school's 2-core machine: the program
# built as run.sh builds it (the default preset, target photometer), with 2
# jobs, in a folder of its own, each compiler and linker run timed by GNU time
# for its peak resident memory, and when it started and ended. The build's
# memory is taken as the most that the runs going at one moment add up to,
# each at its own peak (an upper bound, whatever the cores of the machine it
# runs on). Fails if that reaches LIMIT_MIB (default 1024), which a machine of
# 4 GB can give it beside a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=${1:-1024}
source scripts/packages.sh
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}" time
build=build/memory
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$build"
# Each run: its start, its end (seconds) and its peak (KiB), one line.
cat >"$work/timed" <<'SH'
#!/bin/sh
log=$1; shift
start=$(date +%s.%N)
/usr/bin/time --format=%M --output="$log.$$" "$@"
status=$?
echo "$start $(date +%s.%N) $(cat "$log.$$")" >>"$log"
rm -f "$log.$$"
exit $status
SH
chmod +x "$work/timed"
launcher="$work/timed;$work/runs"
cmake --preset default -B "$build" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" >/dev/null
started=$SECONDS
cmake --build "$build" --parallel 2 --target photometer >/dev/null
rm -rf "$build"
read -r runs largest most < <(awk '{ start[NR] = $1; end[NR] = $2; peak[NR] = $3 }
    END {
        for (i = 1; i <= NR; i++) {
            if (peak[i] > largest) largest = peak[i]
            sum = 0
            for (j = 1; j <= NR; j++)
                if (start[j] <= start[i] && start[i] < end[j]) sum += peak[j]
            if (sum > most) most = sum
        }
        printf "%d %d %d\n", NR, largest / 1024, most / 1024
    }' "$work/runs")
echo "build memory: the program with 2 jobs in $((SECONDS - started)) s, $runs compiler and" \
    "linker runs, the largest $largest MiB, those at one moment at most $most MiB" \
    "(limit $limit MiB)"
[ "$most" -lt "$limit" ] || { echo "build memory: FAIL: over $limit MiB"; exit 1; }
