#!/bin/sh
# tests/program/runpath_test.sh EXECUTABLE
# Every entry of the executable's run path is a folder that exists: an empty
# entry, or a relative one, is read by the loader against the folder the
# program is started from, where anyone may have left a library.
# Debian: binutils (readelf).
set -eu
exe=$1
command -v readelf >/dev/null || { echo "readelf not found: install binutils"; exit 1; }
dynamic=$(LC_ALL=C readelf -d "$exe")
paths=$(printf '%s\n' "$dynamic" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
printf 'run path: %s\n' "${paths:-(none)}"
[ -n "$paths" ] || exit 0
failed=0
# A run path with two entries per line keeps its empty ones: a:b, :a, a:, ::.
for path in $(printf '%s\n' "$paths" | sed -e 's/^:/<empty>:/' -e 's/:$/:<empty>/' \
        -e ':again' -e 's/::/:<empty>:/' -e 't again' | tr ':' ' '); do
    case $path in
    /*) [ -d "$path" ] || { echo "not a folder: $path"; failed=1; } ;;
    '$ORIGIN'*) ;;
    *) echo "entry read against the current folder: $path"; failed=1 ;;
    esac
done
exit $failed
