# Sourced by the scripts that run the program on a private X server.

# start_x_server FOLDER: starts Xvfb (1280×1024) on a display number it picks
# itself, so that several can run at once; sets xvfb to its process and
# exports DISPLAY. FOLDER holds the file the display number comes through.
start_x_server() {
    local file=$1/display
    rm -f "$file"
    exec 3>"$file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 300); do [ -s "$file" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -1 "$file")
}

# wm_announced: whether a window manager has announced itself on the root window.
wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
