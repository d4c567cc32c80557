#!/usr/bin/env bash
# scripts/orca-check.sh EXECUTABLE
# Runs the program under the Orca screen reader (Russian locale, speech to a
# null sound device) on a private X server, D-Bus and AT-SPI bus, goes through
# the exercise by keyboard and checks what Orca says at each step, waiting for
# each expected text with a time-out rather than for a fixed time. Several runs
# can go at once: each has its own X server, buses and Orca, and leaves every
# other Orca on the machine alone. Installs what it needs (ORCA_PACKAGES) and
# generates ru_RU.UTF-8 where they are missing.
set -euo pipefail
exe=$(readlink -f "$1")
source "$(dirname "$0")/packages.sh"
bash "$(dirname "$0")/install-deps.sh" "${ORCA_PACKAGES[@]}"
bash "$(dirname "$0")/russian-locale.sh"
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

# Each step: keys to send ("-": none, another text of the same moment), then a
# text Orca must say after them ("-": nothing asked, the next keys follow at once).
cat >"$work/steps" <<'STEPS'
start	-	0,5
ctrl+a type:2	-	-
Return	-	Исправлено на 0,99. Поле раствора: яркость 82 из 255
ctrl+a type:0,4	-	-
Return	-	Поле раствора: яркость 188 из 255
Tab	-	Ввести
Tab	-	Диафрагма, показание от 0 до 180
Left	-	1 notification Поле сравнения: яркость 255 из 255
Tab	-	пусто
Tab	-	Добавить
space	-	Записано: опыт 1, концентрация 0,4, показание 1
shift+Tab	-	Список с 1 элементом
-	-	опыт 1, концентрация 0,4, показание 1
ctrl+s	-	Результаты опытов.csv
Escape	-	Список с 1 элементом
ctrl+p	-	Название: Печать в файл (PDF) combo box
Escape	-	Список с 1 элементом
shift+Tab shift+Tab shift+Tab	-	-
ctrl+a type:0,2 Return	-	Поле раствора: яркость 224 из 255
Tab Tab Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left	-	-
Tab Tab space	-	Записано: опыт 2, концентрация 0,2, показание 36
shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a type:abc	-	-
Tab Tab Tab Tab space	-	Записано: опыт 3, концентрация abc
ctrl+g	-	Градуировочный график dialog D = −175,0·C + 71,0 Наклон b = −175,0 усл. ед. на моль/л
-	-	Не учтены: № 3, «abc»: не число
-	-	Показание D задания text
type:50 Return	-	notification C = 0,120 моль/л. D вне измеренного диапазона (от 1 до 36)
Tab Tab	-	D = −175,0·C + 71,0 Наклон b = −175,0 усл. ед. на моль/л Отрезок a = 71,0 усл. ед. Точек: 2
Tab	-	Не учтены: № 3, «abc»: не число
Escape	-	Добавить push button
Tab	-	Очистить
space	-	Результаты очищены
F10	-	Задание
Return	-	равен:
Return	-	Очистить push button
alt+Cyrillic_ze	-	равен:
Return	-	Измерение концентрации  растворов фотометром frame
F1	-	Авторы: участники проекта «Фотометр»; их имена хранит история изменений исходного кода. Свободная программа, лицензия MIT. Версия
-	-	Окно закрывается щелчком по OK или клавишами Alt+F4.
alt+F4	-	Очистить push button
alt	-	Задание
Right	-	?
Escape	-	Очистить push button
STEPS

cat >"$work/inner.sh" <<'INNER'
set -u
work=$1; exe=$2
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru_RU:ru QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
step_timeout=30
app=; orca=; bus=; wm=; xvfb=
finish() {
  kill $app $orca 2>/dev/null
  [ -z "$orca" ] || wait_until sh -c "! kill -0 $orca 2>/dev/null" || kill -9 $orca 2>/dev/null
  # The speech server Orca started lives on: end every process of this run.
  for p in /proc/[0-9]*; do
    grep -qzs "XDG_RUNTIME_DIR=$work/run" "$p/environ" 2>/dev/null && [ "${p#/proc/}" != "$$" ] &&
      kill "${p#/proc/}" 2>/dev/null
  done
  kill $bus $wm $xvfb 2>/dev/null
}
trap finish EXIT
# Waits until check succeeds, polling; false after step_timeout seconds.
wait_until() {
  local deadline=$((SECONDS + step_timeout))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
exec 3>&-
wait_until test -s "$work/display"
export DISPLAY=:$(head -1 "$work/display")
# Alt+З needs the letter on a key before the program reads the key map: a key
# that the layout leaves empty gets it now, so that xdotool need not remap one
# while keys are on their way.
spare=$(xmodmap -pke | awk 'NF == 3 { print $2; exit }')
xmodmap -e "keycode $spare = Cyrillic_ze Cyrillic_ZE"
# A window manager gives the focus back to the main window when a dialog closes.
openbox >/dev/null 2>&1 & wm=$!
wait_until sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=$!
log=$work/orca.log
# The debug log goes through a line-buffered file, so that each step can be read
# at once. Orca refuses to start beside another Orca of the same user, and with
# --replace ends it: this one looks at its own buses only, so it is told of none.
/usr/bin/python3 - -u "$work/prefs" --debug-file="$log" >/dev/null 2>&1 <<'PY' & orca=$!
import builtins, runpy, subprocess, sys
_popen = subprocess.Popen
def no_other_orcas(command, *a, **k):
    if isinstance(command, str) and command.startswith('pgrep '):
        command = 'true'
    return _popen(command, *a, **k)
subprocess.Popen = no_other_orcas
_open = builtins.open
def line_buffered(f, mode='r', *a, **k):
    if isinstance(f, str) and f.endswith('orca.log') and 'w' in mode:
        return _open(f, mode, buffering=1, encoding='utf-8')
    return _open(f, mode, *a, **k)
builtins.open = line_buffered
sys.argv = ['/usr/bin/orca'] + sys.argv[1:]
runpy.run_path('/usr/bin/orca', run_name='__main__')
PY
touch "$log"
wait_until grep -q "ORCA: Starting registry" "$log" || { echo "FAIL Orca did not start"; exit 1; }
"$exe" >"$work/program.log" 2>&1 & app=$!
win=$(timeout $step_timeout xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -1)
xdotool windowfocus "$win" 2>/dev/null || true
seen=0
speech=
said() {  # what Orca said since the last step ended, on one line, into $speech
  local now; now=$(wc -l <"$log")
  # A text of several lines goes to the log as it is, indented: one line here.
  speech+=$(sed -n "$((seen + 1)),${now}p" "$log" |
    perl -0777 -ne 'for (split /\n(?=[\d:.]+ - )/) {
      if (/^[\d:.]+ - SPEECH OUTPUT: \x27(.*)\x27\{/s) { ($t = $1) =~ s/\s*\n\s*/ /g; print "$t " } }')
  seen=$now
}
app_active() {  # whether a shown window of the program has the X focus (keys go there)
  local active; active=$(xdotool getactivewindow 2>/dev/null) || return 1
  xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -qx "$active"
}
heard() {  # heard TEXT: whether Orca has said TEXT in this step
  said
  [[ "$speech" == *"$1"* ]]
}
failed=0
while IFS=$'\t' read -r keys _ expected; do
  if [ "$keys" != start ] && [ "$keys" != - ]; then
    # A window just closed: the window manager may not have given the focus back yet.
    wait_until app_active || echo "     (no window of the program has the focus)"
    for k in $keys; do
      case $k in
        type:*) xdotool type --delay 50 -- "${k#type:}";;
        *) xdotool key "$k";;
      esac
    done
  fi
  if [ "$expected" = - ]; then
    echo "sent [$keys]"
    continue
  fi
  if wait_until heard "$expected"; then
    echo "ok   [$keys] $speech"
    # What came after it belongs to the next step.
    speech=${speech#*"$expected"}
  else
    echo "FAIL [$keys] said: $speech"
    echo "     expected: $expected"
    failed=1
    speech=
  fi
done <"$work/steps"
exit $failed
INNER
timeout 300 dbus-run-session -- bash "$work/inner.sh" "$work" "$exe" 2>/dev/null
