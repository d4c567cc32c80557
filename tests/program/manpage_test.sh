#!/bin/sh
# tests/program/manpage_test.sh PAGE
# man reads the manual page without a warning, and lexgrog finds its name line.
# Debian: man-db.
set -eu
page=$1
for tool in man lexgrog; do
    command -v "$tool" >/dev/null || { echo "$tool not found: install man-db"; exit 1; }
done
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$warnings"
    exit 1
fi
lexgrog "$page"
