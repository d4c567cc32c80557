#!/usr/bin/env bash
# Builds everything and runs every test: the suite, the suite again under
# AddressSanitizer and UBSan, and a bounded run of the fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${TEST_PACKAGES[@]}"

cmake --preset default
cmake --build --preset default --parallel
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize --parallel
ctest --preset sanitize

cmake --preset fuzz
cmake --build --preset fuzz --parallel
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
# New inputs go to a scratch folder; the committed seeds stay as they are.
build/fuzz/fuzz/numbertext_fuzz -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096 \
    -print_final_stats=1 "$found" fuzz/corpus
