#!/usr/bin/env bash
# Builds the Debian package build/package/photometer_<version>_<arch>.deb and
# checks it with lintian: any error or warning fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
bash scripts/install-deps.sh "${PACKAGE_PACKAGES[@]}"

cmake --preset package
cmake --build --preset package --parallel "$(nproc)"
rm -f build/package/photometer_*.deb
cpack --preset deb
deb=$(ls build/package/photometer_*.deb)
# Informational tags too are shown (-I), and any tag shown fails.
lintian -I --fail-on error,warning,info "$deb"
echo "$deb"
