#!/usr/bin/env bash
# scripts/check-package.sh DEB
# Installs the package with apt-get as a school's administrator would, checks
# what it put in place, purges it and checks that none of its files remain.
# Changes the system: the test command runs it in a clean root
# (scripts/clean-room.sh package DEB), never on the host.
set -euo pipefail
deb=$(readlink -f "$1")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f '${Status}\n' | grep -c ' installed$'; }
before=$(installed)
$sudo apt-get install -y -qq "$deb"
echo "installed with $(($(installed) - before - 1)) packages it depends on"
files=$(dpkg -L photometer | while read -r path; do [ -f "$path" ] && echo "$path"; done)
[ -n "$files" ]
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/photometer --version)
echo "installed: $version"
[ "$version" = "photometer $(dpkg-deb -f "$deb" Version)" ]
desktop-file-validate $(dpkg -L photometer | grep '^/usr/share/applications/.*\.desktop$')

$sudo apt-get purge -y -qq photometer
left=$(for path in $files; do [ -e "$path" ] && echo "$path"; done || true)
if [ -n "$left" ]; then
    echo "left after purge:"
    echo "$left"
    exit 1
fi
echo "purged: no file of the package remains"
