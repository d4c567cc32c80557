#!/usr/bin/env bash
# Generates the ru_RU.UTF-8 locale where it is not yet generated, as Debian
# does it (enabled in /etc/locale.gen, then locale-gen), so that it stays over
# an upgrade of locales. Where it is generated already, changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
generated() { locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\{0,1\}8'; }
generated && exit 0
bash scripts/install-deps.sh locales
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if grep -q '^[# ]*ru_RU\.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^[# ]*\(ru_RU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
else
    echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
fi
$sudo locale-gen
generated || { echo "ru_RU.UTF-8 was not generated" >&2; exit 1; }
