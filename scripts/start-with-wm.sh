#!/usr/bin/env bash
# scripts/start-with-wm.sh EXECUTABLE
# Starts the program as a desktop's autostart does at log-in, beside a window manager
# that is itself starting: on a fresh private X server, openbox and the program
# at the same moment, and the program the moment openbox announces itself. The
# main window must map and be managed (framed) each time. Installs what it
# needs (X_PACKAGES) where it is missing.
set -euo pipefail
exe=$(readlink -f "$1")
source "$(dirname "$0")/packages.sh"
source "$(dirname "$0")/xserver.sh"
bash "$(dirname "$0")/install-deps.sh" "${X_PACKAGES[@]}"
starts=${STARTS:-4}
work=$(mktemp -d /tmp/start-with-wm.XXXXXX)
xvfb=; wm=; app=
stop() {
    kill $app $wm $xvfb 2>/dev/null || true
    wait $app $wm $xvfb 2>/dev/null || true
    xvfb=; wm=; app=
}
trap 'stop; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Framed: the window manager has put the window into a frame of its own.
framed() {
    local tree
    tree=$(xwininfo -children -id "$1" 2>/dev/null) || return 1
    ! grep -q "Parent window id: .*(the root window)" <<<"$tree"
}

failed=0
for when in together announced; do
    for ((i = 1; i <= starts; i++)); do
        start_x_server "$work"
        openbox >/dev/null 2>&1 & wm=$!
        if [ $when = announced ]; then
            for _ in $(seq 300); do wm_announced && break; sleep 0.01; done
        fi
        "$exe" >"$work/log" 2>&1 & app=$!
        win=$(timeout 30 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -1) || true
        managed=
        if [ -n "$win" ]; then
            for _ in $(seq 300); do framed "$win" && { managed=yes; break; }; sleep 0.1; done
        fi
        if [ -n "$managed" ]; then
            echo "ok     started $when with openbox ($i): the main window maps in a frame"
        else
            echo "FAIL   started $when with openbox ($i): ${win:+mapped, but no frame}${win:-the main window never maps}"
            cat "$work/log"
            failed=1
        fi
        stop
    done
done
exit $failed
