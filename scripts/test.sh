#!/usr/bin/env bash
# Builds everything and runs every test: the suite (GCC, warnings as errors),
# the memory of a 2-job build of the program, the window tests under each desktop's platform theme, the screen reader
# check, the validators of the installed desktop files, the whole tree again
# with Clang, the Debian package (lintian; installed, run and purged in a clean
# root), the README's run command in a clean root, the suite under
# AddressSanitizer and UBSan, and a bounded run of the fuzz target. On the
# host it installs the packages it needs and nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${TEST_PACKAGES[@]}"
# Orca speaks Russian where the locale is generated, as on the users' machines.
bash scripts/russian-locale.sh

cmake --preset default -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset default --parallel "$(nproc)"
ctest --preset default
# Permissions bind only a user other than root: the save faults once more as nobody.
if [ "$(id -u)" -eq 0 ] && runuser -u nobody -- test -x build/default/tests/journal_test; then
    nobody_home=$(mktemp -d)
    chmod 777 "$nobody_home"
    runuser -u nobody -- env HOME="$nobody_home" XDG_RUNTIME_DIR="$nobody_home" \
        QT_QPA_PLATFORM=offscreen build/default/tests/journal_test failedSaveKeepsTheEarlierFile
    rm -rf "$nobody_home"
fi
# The run command's build stays within what a 2-core school machine can give it.
bash scripts/build-memory.sh
# The key rules under GNOME's, Xfce's, KDE's... platform themes, on a real X server.
bash scripts/desktop-matrix.sh build/default
# Started beside a window manager that is itself starting, as by a desktop's autostart.
bash scripts/start-with-wm.sh build/default/photometer
# What Orca says through the whole exercise.
bash scripts/orca-check.sh build/default/photometer

# What `cmake --install` puts on the desktop must satisfy its validators.
staging=$(mktemp -d)
found=$(mktemp -d)
trap 'rm -rf "$staging" "$found"' EXIT
cmake --install build/default --prefix "$staging" >/dev/null
desktop-file-validate "$staging"/share/applications/*.desktop
appstreamcli validate --no-net "$staging"/share/metainfo/*.metainfo.xml

# A second compiler on the whole tree: product, tests and benchmarks.
cmake --preset clang
cmake --build --preset clang --parallel "$(nproc)"
ctest --preset clang

# The Debian package: lintian-clean, then installed, run and purged in a clean root.
bash scripts/package.sh
bash scripts/clean-room.sh package build/package/photometer_*.deb
# The README's run command on a pristine root of this machine's Debian release.
bash scripts/clean-room.sh run

cmake --preset sanitize
cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize

cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"
# New inputs go to a scratch folder; the committed seeds stay as they are.
mkdir "$found/numbertext" "$found/classsummary"
build/fuzz/fuzz/numbertext_fuzz -max_total_time="${FUZZ_SECONDS:-60}" -max_len=4096 \
    -print_final_stats=1 "$found/numbertext" fuzz/corpus
build/fuzz/fuzz/classsummary_fuzz -max_total_time="${FUZZ_SECONDS:-60}" -max_len=8192 \
    -print_final_stats=1 "$found/classsummary" fuzz/classsummary-corpus
