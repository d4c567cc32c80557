#!/usr/bin/env bash
# bench/startup.sh BUILD_DIR [RUNS]
# Start-up time (spawn to main window mapped) and peak resident memory of the
# program against a bare Qt window of the same size, on a private Xvfb, in
# alternating runs. Prints the medians and their ratios.
set -euo pipefail
build=${1:-build/default}
runs=${2:-21}
probe=$build/bench/startup_probe
program=$build/photometer
bare=$build/bench/bare_window

display=$(for i in $(seq 80 120); do [ -e /tmp/.X11-unix/X$i ] || { echo $i; break; }; done)
Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
export DISPLAY=:$display LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb

results=$(mktemp)
# One untimed start of each fills the disk cache.
"$probe" 200 "$program" >/dev/null
"$probe" 200 "$bare" >/dev/null
for _ in $(seq "$runs"); do
    echo "program $("$probe" 300 "$program")" >>"$results"
    echo "bare $("$probe" 300 "$bare")" >>"$results"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
for what in program bare; do
    grep "^$what " "$results" | awk '{print $2}' | median >"$results.$what.ms"
    grep "^$what " "$results" | awk '{print $3}' | median >"$results.$what.kb"
done
awk -v pm="$(cat "$results.program.ms")" -v bm="$(cat "$results.bare.ms")" \
    -v pk="$(cat "$results.program.kb")" -v bk="$(cat "$results.bare.kb")" -v n="$runs" 'BEGIN {
    printf "runs: %d of each, alternating\n", n
    printf "start-up to mapped window: program %.1f ms, bare Qt window %.1f ms, ratio %.3f\n", pm, bm, pm / bm
    printf "peak resident memory:      program %d KiB, bare Qt window %d KiB, ratio %.3f\n", pk, bk, pk / bk
}'
rm -f "$results" "$results".*
