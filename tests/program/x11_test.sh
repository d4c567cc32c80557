#!/usr/bin/env bash
# tests/program/x11_test.sh EXECUTABLE
# The program on a private X server under openbox, as a student has it: what
# its windows ask of the window manager (no maximise, the task window no
# minimise either, fixed sizes), what openbox makes of it, the focus after a
# dialog's question answered by its access key, and the X server going away
# under the program. Skipped (status 77) where Xvfb, openbox, xdotool, xprop
# or xmodmap is missing (X_PACKAGES).
set -uo pipefail
exe=$(readlink -f "$1")
for tool in Xvfb openbox xdotool xprop xmodmap; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not found"; exit 77; }
done
source "$(dirname "$0")/../../scripts/xserver.sh"
work=$(mktemp -d /tmp/openbox-test.XXXXXX)
xvfb=; wm=; app=
trap 'kill $app $wm $xvfb 2>/dev/null; wait $app $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_CURRENT_DESKTOP

# wait_until COMMAND...: true once COMMAND is, false after 20 s.
wait_until() {
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
failed=0
check() { # check WHAT COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok     $what"; else echo "FAIL   $what"; failed=1; fi
}

start_x_server "$work"
# Alt+З and Alt+Д need their letters on keys before the program reads the key map.
xmodmap -pke | awk 'NF == 3 { print $2 }' | head -2 | paste - - | {
    read -r ze de
    xmodmap -e "keycode $ze = Cyrillic_ze Cyrillic_ZE" -e "keycode $de = Cyrillic_de Cyrillic_DE"
}
openbox >/dev/null 2>&1 &
wm=$!
wait_until sh -c 'xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW' ||
    { echo "FAIL   openbox did not start"; exit 1; }
mkdir -p "$HOME/Documents"
echo earlier >"$HOME/Documents/old.csv"
# This run ends with its X server gone, from Xlib's error handler, which never
# unwinds: what the libraries hold then is no leak of the program's.
(cd "$HOME" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" exec "$exe") >"$work/log" 2>"$work/errors" &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -1)
[ -n "$main" ] || { echo "FAIL   the main window never maps"; cat "$work/log"; exit 1; }

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
active_titled() { [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" == "$1"* ]]; }
# Alt is held a moment before its letter, as a hand holds it.
alt_key() { xdotool keydown alt; sleep 0.1; xdotool key "$1"; xdotool keyup alt; }
# hints WINDOW: its _MOTIF_WM_HINTS flags, functions and decorations, as numbers.
hints() { xprop -id "$1" -notype _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g'; }
has_bit() { (($1 & $2)); }
fixed_size() {
    local normal min max
    normal=$(xprop -id "$1" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: //p' <<<"$normal")
    max=$(sed -n 's/.*maximum size: //p' <<<"$normal")
    [ -n "$min" ] && [ "$min" = "$max" ]
}
allows() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_$2"; }
state_of() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }

# Motif's bits: functions resize 2, minimise 8, maximise 16; decorations
# minimise 32, maximise 64.
wait_until active_is "$main"
read -r _ functions decorations _ <<<"$(hints "$main")"
check "main window: a minimise button asked for" has_bit "$decorations" 32
check "main window: no maximise asked for" eval '! has_bit $functions 16 && ! has_bit $decorations 64'
check "main window: a fixed size" fixed_size "$main"
check "main window: openbox allows no maximising" eval '! allows $main MAXIMIZE && ! allows $main RESIZE'
check "main window: openbox allows minimising" allows "$main" MINIMIZE

alt_key Cyrillic_ze
if wait_until active_titled "Задание"; then
    task=$(xdotool getactivewindow)
    read -r _ functions decorations _ <<<"$(hints "$task")"
    check "task window: no minimise or maximise asked for" \
        eval '! has_bit $functions 24 && ! has_bit $decorations 96'
    check "task window: a fixed size" fixed_size "$task"
    check "task window: openbox allows no maximising" \
        eval '! allows $task MAXIMIZE && ! allows $task RESIZE'
    # Openbox minimises any window by its button, whatever the window asks:
    # the task window comes straight back.
    xdotool windowminimize "$task"
    check "task window: minimised by openbox, it is back at once" \
        wait_until eval '[ "$(state_of $task)" = Normal ] && active_is $task'
    xdotool key Return
    check "task window closed: the main window has the focus" wait_until active_is "$main"
else
    echo "FAIL   Alt+З opened no task window"
    failed=1
fi

# A save over an earlier file: the question answered by its access key, Да.
# The entry lands with the button's animated click, a moment after the key;
# until then there is nothing to save and Ctrl+S does nothing. Under load a
# key can be lost before the window takes it: each try adds an entry again.
for _ in 1 2 3 4 5; do
    alt_key Cyrillic_de
    xdotool key ctrl+s
    timeout 2 bash -c 'until [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" == "Сохранить результаты"* ]]; do sleep 0.1; done' && break
done
if wait_until active_titled "Сохранить результаты"; then
    dialog=$(xdotool getactivewindow)
    xdotool type --delay 20 old.csv
    xdotool key Return
    check "the save asks before it replaces old.csv" \
        wait_until eval '! active_is $dialog && active_titled "Сохранить результаты"'
    alt_key Cyrillic_de
    check "question answered by Alt+Д: the main window has the focus again" \
        wait_until eval 'active_is $main && [ "$(xdotool getwindowfocus)" = $main ]'
    check "the table went to old.csv" wait_until grep -q "моль/л" "$HOME/Documents/old.csv"
else
    echo "FAIL   Ctrl+S opened no save dialog"
    failed=1
fi

# The X server goes away: one line in Russian, as when there is no display, and status 1.
kill $xvfb
wait $xvfb 2>/dev/null
xvfb=
wait $app
status=$?
app=
lost='photometer: графический дисплей закрылся (.*DISPLAY=:[0-9]*): X-сервер завершил работу; программа закрыта, несохранённые результаты потеряны.'
check "X server gone: status 1" [ $status = 1 ]
check "X server gone: one line in Russian" eval 'tail -1 "$work/errors" | grep -qx "$lost" && ! grep -q "X11 connection" "$work/errors"'

# On a screen of 16 bits a pixel, near greys look alike: the first Enter, with
# the box's valid text, brings the one message that says so.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x16 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
wait_until test -s "$work/display"
export DISPLAY=:$(head -1 "$work/display")
"$exe" >>"$work/log" 2>&1 &
app=$!
if timeout 20 xdotool search --sync --onlyvisible --pid $app >/dev/null 2>&1; then
    xdotool key Return
    check "16-bit screen: the first Enter says so" \
        timeout 20 xdotool search --all --sync --onlyvisible --pid $app --name "^Ошибка$"
else
    echo "FAIL   16-bit screen: the main window never maps"
    failed=1
fi
[ $failed = 0 ] || cat "$work/log" "$work/errors"
exit $failed
