#!/usr/bin/env bash
# scripts/build-memory.sh [LIMIT_MIB]
# What the run command's build asks of a school's 2-core machine: the program
# built as run.sh builds it (the default preset, target photometer), with 2
# jobs, in a folder of its own, each compiler and linker timed by GNU time
# for its peak resident memory. With 2 jobs no more than two of them run at
# once, so the two largest peaks added bound the build's memory, whatever the
# cores of the machine it runs on. Fails if that bound reaches LIMIT_MIB
# (default 1024), which a machine of 4 GB can give it beside a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=${1:-1024}
source scripts/packages.sh
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}" time
build=build/memory
peaks=$(mktemp)
trap 'rm -f "$peaks"' EXIT
rm -rf "$build"
launcher="/usr/bin/time;--append;--output=$peaks;--format=%M"
cmake --preset default -B "$build" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" >/dev/null
started=$SECONDS
cmake --build "$build" --parallel 2 --target photometer >/dev/null
runs=$(wc -l <"$peaks")
# GNU time gives kibibytes.
bound=$(sort -rn "$peaks" | head -2 | awk '{ sum += $1 } END { printf "%d", sum / 1024 }')
largest=$(sort -rn "$peaks" | head -1 | awk '{ printf "%d", $1 / 1024 }')
rm -rf "$build"
echo "build memory: the program with 2 jobs in $((SECONDS - started)) s, $runs compiler and" \
    "linker runs, the largest $largest MiB, two at once at most $bound MiB (limit $limit MiB)"
[ "$bound" -lt "$limit" ] || { echo "build memory: FAIL: over $limit MiB"; exit 1; }
