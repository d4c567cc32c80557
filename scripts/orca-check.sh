#!/usr/bin/env bash
# scripts/orca-check.sh EXECUTABLE
# Runs the program under the Orca screen reader (Russian locale, speech to a
# null sound device) on a private X server, D-Bus and AT-SPI bus, goes through
# the exercise by keyboard and checks what Orca says at each step. Needs:
# orca speech-dispatcher espeak-ng openbox xvfb xdotool x11-xkb-utils dbus.
set -euo pipefail
exe=$(readlink -f "$1")
work=$(mktemp -d /tmp/orca-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/speech-dispatcher" "$work/run" "$work/prefs"
chmod 700 "$work/run"
# speech-dispatcher blocks without a sound device: its sound goes nowhere.
sed -e 's/^# *AudioOutputMethod .*/AudioOutputMethod "alsa"/' \
    -e 's/^# *AddModule "espeak-ng" /AddModule "espeak-ng" /' \
    -e 's/^# *DefaultModule espeak-ng/DefaultModule espeak-ng/' \
    /etc/speech-dispatcher/speechd.conf >"$work/home/.config/speech-dispatcher/speechd.conf"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/home/.asoundrc"

# Each step: keys to send, then a text Orca must say after them ("-": nothing asked).
cat >"$work/steps" <<'STEPS'
start	-	0,5
ctrl+a type:0,4	-	-
Return	-	Поле раствора: яркость 188 из 255
Tab	-	Ввести
Tab	-	Диафрагма, положения от 80 до 260
Left	-	D = 1, поле сравнения: яркость 255 из 255
Tab	-	пусто
Tab	-	Добавить
space	-	Записано: No1   C=0,4  D=1
shift+Tab	-	Список с 1 элементом
alt+Cyrillic_ze	-	равен:
Return	-	-
sleep:2 F1	-	Авторы: участники проекта «Фотометр»; их имена хранит история изменений исходного кода. Свободная программа, лицензия MIT. Версия
STEPS

cat >"$work/inner.sh" <<'INNER'
set -u
work=$1; exe=$2
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru_RU:ru QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
n=$(for i in $(seq 150 199); do [ -e /tmp/.X11-unix/X$i ] || { echo $i; break; }; done)
export DISPLAY=:$n
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
setxkbmap -layout us,ru
# A window manager gives the focus back to the main window when a dialog closes.
openbox >/dev/null 2>&1 & wm=$!
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
sleep 1
log=$work/orca.log
# The debug log goes through a line-buffered file, so that each step can be read at once.
/usr/bin/python3 - --replace -u "$work/prefs" --debug-file="$log" >/dev/null 2>&1 <<'PY' & orca=$!
import builtins, runpy, sys
_open = builtins.open
def line_buffered(f, mode='r', *a, **k):
    if isinstance(f, str) and f.endswith('orca.log') and 'w' in mode:
        return _open(f, mode, buffering=1, encoding='utf-8')
    return _open(f, mode, *a, **k)
builtins.open = line_buffered
sys.argv = ['/usr/bin/orca'] + sys.argv[1:]
runpy.run_path('/usr/bin/orca', run_name='__main__')
PY
for _ in $(seq 100); do [ -s "$log" ] && grep -q "SPEECH OUTPUT" "$log" && break; sleep 0.1; done
sleep 2
"$exe" >"$work/program.log" 2>&1 & app=$!
win=$(xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -1)
xdotool windowfocus "$win" 2>/dev/null || true
sleep 3
seen=0
said() {  # what Orca said since the last call, on one line, into $speech
  local now; now=$(wc -l <"$log")
  speech=$(sed -n "$((seen + 1)),${now}p" "$log" |
    sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'{.*/\1/p" | tr '\n' ' ')
  seen=$now
}
failed=0
while IFS=$'\t' read -r keys _ expected; do
  if [ "$keys" != start ]; then
    for k in $keys; do
      case $k in
        type:*) xdotool type --delay 120 -- "${k#type:}";;
        sleep:*) sleep "${k#sleep:}";;
        *) xdotool key "$k";;
      esac
      sleep 0.3
    done
    sleep 2
  fi
  said
  if [ "$expected" = - ] || [[ "$speech" == *"$expected"* ]]; then
    echo "ok   [$keys] $speech"
  else
    echo "FAIL [$keys] said: $speech"
    echo "     expected: $expected"
    failed=1
  fi
done <"$work/steps"
kill $app 2>/dev/null; sleep 0.5
kill $orca 2>/dev/null; sleep 1; kill -9 $orca 2>/dev/null
# The speech server Orca started lives on: end every process of this run.
for p in /proc/[0-9]*; do
  grep -qzs "XDG_RUNTIME_DIR=$work/run" "$p/environ" 2>/dev/null && [ "${p#/proc/}" != "$$" ] &&
    kill "${p#/proc/}" 2>/dev/null
done
kill $bus $wm $xvfb 2>/dev/null
exit $failed
INNER
timeout 300 dbus-run-session -- bash "$work/inner.sh" "$work" "$exe" 2>/dev/null
