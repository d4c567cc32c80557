#!/usr/bin/env bash
# Builds everything and runs every test: the suite, the screen reader check,
# the validators of the installed desktop files, the Debian package (lintian,
# install, purge), the suite again under AddressSanitizer and UBSan, and a
# bounded run of the fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${TEST_PACKAGES[@]}"

cmake --preset default
cmake --build --preset default --parallel
ctest --preset default
# What Orca says through the whole exercise.
bash scripts/orca-check.sh build/default/photometer

# What `cmake --install` puts on the desktop must satisfy its validators.
staging=$(mktemp -d)
found=$(mktemp -d)
trap 'rm -rf "$staging" "$found"' EXIT
cmake --install build/default --prefix "$staging" >/dev/null
desktop-file-validate "$staging"/share/applications/*.desktop
appstreamcli validate --no-net "$staging"/share/metainfo/*.metainfo.xml

# The Debian package: lintian-clean, installed, run, purged without a trace.
bash scripts/package.sh
bash scripts/check-package.sh build/package/photometer_*.deb

cmake --preset sanitize
cmake --build --preset sanitize --parallel
ctest --preset sanitize

cmake --preset fuzz
cmake --build --preset fuzz --parallel
# New inputs go to a scratch folder; the committed seeds stay as they are.
build/fuzz/fuzz/numbertext_fuzz -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096 \
    -print_final_stats=1 "$found" fuzz/corpus
