#!/usr/bin/env bash
# scripts/desktop-matrix.sh BUILD_DIR
# Runs the window tests on a private X server with a window manager, once for
# each desktop's session settings: XDG_CURRENT_DESKTOP makes Qt load that
# desktop's platform theme, and a theme can change how keys travel (under
# GNOME's, a group box took Enter from the controls inside it). Also starts
# the program with -display in place of DISPLAY. The tests run with an
# accessibility bus, as under a screen reader, so that the events a reader
# hears are checked too. Installs what it needs (MATRIX_PACKAGES) where it is
# missing.
set -euo pipefail
build=$(readlink -f "$1")
source "$(dirname "$0")/packages.sh"
source "$(dirname "$0")/xserver.sh"
bash "$(dirname "$0")/install-deps.sh" "${MATRIX_PACKAGES[@]}"
# A session bus of its own, for the accessibility bus.
if [ -z "${DESKTOP_MATRIX_SESSION:-}" ]; then
    DESKTOP_MATRIX_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
tests=(mainwindow_test journal_test taskwindow_test aboutwindow_test graphwindow_test accessibility_test)
# XDG_CURRENT_DESKTOP and QT_QPA_PLATFORMTHEME. GNOME-based desktops get the
# GTK 3 theme where qt6-gtk-platformtheme is installed and Qt's own GNOME theme
# where it is not; "gnome" stands for a machine without the package.
desktops=("-:-" "GNOME:-" "GNOME:gnome" "ubuntu:GNOME:-" "XFCE:-" "XFCE:gnome" "MATE:-" "KDE:-")

work=$(mktemp -d /tmp/desktop-matrix.XXXXXX)
xvfb=; wm=; bus=
trap 'kill $bus $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
start_x_server "$work"
openbox >/dev/null 2>&1 & wm=$!
for _ in $(seq 100); do wm_announced && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

failed=0
for entry in "${desktops[@]}"; do
    desktop=${entry%:*} theme=${entry##*:}
    settings=()
    [ "$desktop" = - ] || settings+=("XDG_CURRENT_DESKTOP=$desktop")
    [ "$theme" = - ] || settings+=("QT_QPA_PLATFORMTHEME=$theme")
    for test in "${tests[@]}"; do
        if env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME "${settings[@]}" \
            timeout 300 "$build/tests/$test" >"$work/log" 2>&1; then
            result=ok
        else
            result=FAIL failed=1
        fi
        echo "$result   ${settings[*]:-(no desktop)}: $test"
        [ $result = ok ] || grep -E "^(FAIL|   Loc)" "$work/log" | head -20 || true
    done
done

# -display names the X server where DISPLAY is not set.
env -u DISPLAY -u XDG_CURRENT_DESKTOP "$build/photometer" -display "$DISPLAY" >"$work/log" 2>&1 &
app=$!
if timeout 30 xdotool search --sync --onlyvisible --pid $app >/dev/null 2>&1; then
    echo "ok     photometer -display $DISPLAY: the main window maps"
else
    echo "FAIL   photometer -display $DISPLAY: no window"; cat "$work/log"; failed=1
fi
kill $app 2>/dev/null || true
exit $failed
