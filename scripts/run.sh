#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${BUILD_PACKAGES[@]}"
cmake --preset default
cmake --build --preset default --parallel "$(nproc)" --target photometer
exec build/default/photometer
