#!/usr/bin/env bash
# Builds the benchmarks and prints their figures (never a pass or fail).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${BENCH_PACKAGES[@]}"
cmake --preset default -DPHOTOMETER_BENCHMARKS=ON
cmake --build --preset default --parallel "$(nproc)"
build/default/bench/model_bench
build/default/bench/window_bench 2>/dev/null
bash bench/startup.sh build/default "${STARTUP_RUNS:-21}"
# The window system keeps what a window hands it, so the heap is measured under X.
xvfb-run -a env QT_QPA_PLATFORM=xcb build/default/bench/dialog_heap 1000
# The window's longest wait for its events during printing, saving and the
# graph window, on a quarter of a core as on a school's old PC (needs root).
bash bench/quarter-core.sh build/default/bench/event_gaps 1000 100000 ||
    echo "(the quarter-core run was left out)"
bash bench/sound-start.sh build/default 5 || echo "(the sound's start was left out)"
