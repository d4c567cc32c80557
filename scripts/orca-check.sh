#!/usr/bin/env bash
# scripts/orca-check.sh EXECUTABLE
# Runs the program under the Orca screen reader (Russian locale, a silent
# speech server) on a private X server, D-Bus and AT-SPI bus, goes through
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
# ORCA_CHECK_LOGS=DIR keeps a failed run's Orca log and program output there.
keep_logs() {
  local status=$?
  if [ $status -ne 0 ] && [ -n "${ORCA_CHECK_LOGS:-}" ]; then
    mkdir -p "$ORCA_CHECK_LOGS" && cp "$work/orca.log" "$work/program.log" "$ORCA_CHECK_LOGS/" 2>/dev/null
  fi
  rm -rf "$work"
  return $status
}
trap keep_logs EXIT
mkdir -p "$work/home" "$work/run" "$work/prefs"
chmod 700 "$work/run"
# Orca speaks to a speech server of this check's own that says nothing: what
# Orca says is read from its log, written before any server has it. Debian
# 12's speech-dispatcher (0.11.4) segfaults now and then, most often under
# load and just as Orca interrupts one text for the next (the kernel log
# shows it), and Orca then waits on it for ever, silent. Orca 48 (Debian 13)
# calls some of a server's methods by new names (get_speech_server, get_info,
# say_all): the server answers to both.
cat >"$work/silentspeech.py" <<'PY'
from orca import speechserver

class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return 'silent'

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server
    get_speech_server = getSpeechServer

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ['silent', 'silent']
    get_info = getInfo

    def getVoiceFamilies(self):
        return []

    def sayAll(self, utteranceIterator, progressCallback):
        for _ in utteranceIterator:
            pass
    say_all = sayAll
PY

# Each step, three fields between tabs:
#   keys      xdotool keys to send ("type:TEXT" types TEXT), or "-" for none: a
#             further text of the same moment;
#   window    the start of the title of the window the keys are for, "-" for
#             the main window: they are sent only once that window of the
#             program is the active one and has the keyboard focus, never
#             after a fixed time;
#   expected  what Orca must say after the keys, from what it says after them
#             (what it said before does not count), or "-" for nothing asked;
#             "clipboard:TEXT" instead waits for TEXT on the clipboard, and
#             "file:PATH|TEXT" for the file PATH to hold TEXT. "\t" stands for a
#             tab, @WORK@ for this run's scratch folder.
# Russian role names, as Orca 43 says them where ru_RU.UTF-8 is generated: push
# button "нажимаемая кнопка", dialog "диалог", text "текст", notification
# "уведомление", combo box "выпадающий список с возможностью ввода", slider
# "бегунок", list "список", label "метка", frame "рамка".
# The task's answer is random: three wrong answers show the program's own.
# Behind a run of keys Orca may read the slider's value apart from the words
# the program says after it: the steps after such a run expect the words alone.
# Alt+Д and
# Alt+З may leave the menu bar highlighted ("Задание"); Esc on the bar goes
# back to the slider, where Alt+Д was pressed, so the focus is on the slider
# either way. Under Orca a lone Alt sent soon after other keys does not always
# reach the menu bar (a person's Alt does): F10 stands for it here.
# The graph window's save dialog is opened with Alt+С.
cat >"$work/steps" <<'STEPS'
start	-	0,5 выделен
type:0,4 Return	-	Поле раствора, яркость 188 из двухсот пятидесяти пяти
ctrl+a type:2 Return	-	Исправлено на ноль целых девяносто девять сотых. Поле раствора, яркость 82 из двухсот пятидесяти пяти
ctrl+a type:abc Return	-	тревога Ошибка
-	-	orca43|Неверный ввод
-	-	OK @BUTTON@
Return	Ошибка	Концентрация, моль на литр текст. 0,5 выделен
type:0,1 Return	-	Поле раствора, яркость 242 из двухсот пятидесяти пяти
Tab	-	Ввести @BUTTON@
Tab	-	Диафрагма, показание от нуля до ста восьмидесяти
Next	-	Начало шкалы, показание 0
Prior	-	5 больше, светлее
Next	-	0 меньше, светлее, начало шкалы
Home	-	180 больше, темнее, конец шкалы
Up	-	Конец шкалы, показание 180
End	-	0 меньше, светлее, начало шкалы
Prior Prior Prior Left Left Left	-	больше, поля сравнялись
Tab	-	пусто
Tab	-	Добавить @BUTTON@
space	-	Записано, опыт 1, концентрация ноль целых одна десятая, показание 18
shift+Tab shift+Tab shift+Tab shift+Tab	-	0,1 выделен
type:0,2 Return	-	Поле раствора, яркость 224 из двухсот пятидесяти пяти
Tab Tab	-	Фотометр панель
End Prior Prior Prior Prior Prior Prior Prior Left	-	больше, поля сравнялись
alt+Cyrillic_de	-	Записано, опыт 2, концентрация ноль целых две десятых, показание 36
Escape	-	-
shift+Tab shift+Tab	-	0,2 выделен
type:0,3 Return	-	Поле раствора, яркость 206 из двухсот пятидесяти пяти
Tab Tab	-	Фотометр панель
End Prior Prior Prior Prior Prior Prior Prior Prior Prior Prior Left Left Left Left	-	больше, поля сравнялись
Left	-	больше, темнее
Right Right	-	меньше, светлее
Left	-	больше, поля сравнялись
Tab Tab space	-	Записано, опыт 3, концентрация ноль целых три десятых, показание 54
shift+Tab	-	Список с 3 элементами
ctrl+c	-	clipboard:3\t0,3\t54
Menu	-	Копировать
Return	-	Скопированы 3 записи
Menu Down	-	Сохранить как
Escape	-	опыт
ctrl+s	-	Имя файла текст. Результаты опытов.csv выделен
type:@WORK@/results.csv Return	Сохранить результаты	orca43|Сохранено, файл results, папка orca check
-	-	file:@WORK@/results.csv|3;0,3;54
ctrl+p	-	Фамилия и имя
type:Ivanova Tab	Протокол	Группа
type:101 Return	Протокол	Название Печать в файл PDF выпадающий список с возможностью ввода
Return	Печать результатов	Список с 3 элементами
-	-	file:@WORK@/home/Результаты опытов, Ivanova, 101.pdf|%PDF
-	-	Протокол сохранён, файл Результаты опытов
ctrl+g	-	Показание задания ещё не выдано
Escape	Градуировочный график	Список с 3 элементами
alt+Cyrillic_ze	-	Показание задания:
Return	Задание	Список с 3 элементами
ctrl+g	-	Градуировочный график диалог
-	-	Показание равно 180 умножить на концентрацию, все цифры по клавише F2.
F2	Градуировочный график	Всего точек 3.
Return	Градуировочный график	Ваш ответ, концентрация в моль на литр текст
type:0,9 Return	Градуировочный график	Неверно. Ответ отличается от расчёта больше, чем на допуск ноль целых
-	-	Неверных ответов 1 из трёх
ctrl+a type:0,8 Return	Градуировочный график	Неверных ответов 2 из трёх
ctrl+a type:0,7 Return	Градуировочный график	Задание не выполнено, 3 неверных ответа
-	-	Расчёт программы. Концентрация
Tab	Градуировочный график	Прямая через начало координат, отсчёт по ней
Tab	Градуировочный график	все цифры по клавише F2.
Tab	Градуировочный график	Пробел исключает точку или возвращает её
Down	Градуировочный график	Точка 2. концентрация ноль целых две десятых. показание 36. показание по прямой 36. отклонение от прямой 0.
space	Градуировочный график	Точка 2 исключена
space	Градуировочный график	Точка 2 снова учтена
alt+Cyrillic_es	Градуировочный график	Сохранить график диалог
type:@WORK@/graph.svg Return	Сохранить график	График сохранён, файл graph, папка orca check
-	-	file:@WORK@/graph.svg|<svg
Escape	Градуировочный график	Список с 3 элементами
Tab Tab	-	Очистить @BUTTON@
space	-	Результаты очищены
shift+Tab shift+Tab	-	orca43|пусто
ctrl+g	-	График не открыт, записей нет
F10	-	Задание
Return	-	Показание задания:
-	-	равен:
Return	Задание	orca43|пусто
alt+Cyrillic_ze	-	Показание задания:
Return	Задание	Измерение концентрации  растворов фотометром
F1	-	orca43|Авторы: участники проекта «Фотометр»; их имена хранит история изменений исходного кода. Свободная программа, лицензия MIT. Версия
-	-	Окно закрывается щелчком по OK или клавишами Alt+F4.
alt+F4	О программе	пусто
shift+Tab shift+Tab shift+Tab	-	0,3 выделен
F10	-	Задание
Right	-	О программе
Escape	-	Справка
Escape	-	0,3 выделен
F1	-	Окно закрывается
alt+F4	О программе	0,3 выделен
STEPS
# What differs between Orca 43 (Debian 12) and 48 (Debian 13): 48 says a push
# button "кнопка"; and it reads neither a dialog's labels where the dialog has
# a description (the about window) nor a label of fewer than three words (the
# message box's text), nor, under Qt 6.8, the emptied list's "пусто" as the
# focus comes back to it after "Очистить", and once more after the task
# window, nor, in one run of two, the saved file's confirmation as the focus
# comes back from the save dialog (Orca finds the description empty then;
# later it is there): those steps, marked "orca43|", are checked on 43 only,
# and a note says what a later Orca leaves out.
orca_major=$(dpkg-query -W -f '${Version}' orca | sed 's/^[0-9]*://; s/\..*//')
if [ "$orca_major" -le 43 ]; then button="нажимаемая кнопка"; else button="кнопка"; fi
sed -i -e "s|@WORK@|$work|g" -e "s|@BUTTON@|$button|g" "$work/steps"

cat >"$work/inner.sh" <<'INNER'
set -u
work=$1; exe=$2; orca_major=$4
source "$3/xserver.sh"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru_RU:ru QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
step_timeout=30
app=; orca=; bus=; wm=; xvfb=
finish() {
  kill $app $orca 2>/dev/null
  [ -z "$orca" ] || wait_until sh -c "! kill -0 $orca 2>/dev/null" || kill -9 $orca 2>/dev/null
  # End every process of this run that lives on (the AT-SPI bus's own).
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
start_x_server "$work"
# Alt+З, Alt+Д and Alt+С need their letters on keys before the program reads
# the key map: keys that the layout leaves empty get them now, so that xdotool
# need not remap one while keys are on their way.
xmodmap -pke | awk 'NF == 3 { print $2 }' | head -3 | paste - - - | {
  read -r ze de es
  xmodmap -e "keycode $ze = Cyrillic_ze Cyrillic_ZE" -e "keycode $de = Cyrillic_de Cyrillic_DE" \
    -e "keycode $es = Cyrillic_es Cyrillic_ES"
}
# A window manager gives the focus back to the main window when a dialog closes.
openbox >/dev/null 2>&1 & wm=$!
wait_until wm_announced
wait_until sh -c 'xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW'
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
sys.path.insert(0, sys.argv[2].rsplit('/', 1)[0])  # this run's folder, beside prefs
import orca.settings
orca.settings.speechServerFactory = 'silentspeech'
orca.settings.speechFactoryModules = ['silentspeech']
sys.argv = ['/usr/bin/orca'] + sys.argv[1:]
runpy.run_path('/usr/bin/orca', run_name='__main__')
PY
touch "$log"
# Orca listens for the program's events once its default script is active,
# which Orca 43 and 48 both log in these words (each then starts its loop).
wait_until grep -q "SCRIPT MANAGER: Activated" "$log" || { echo "FAIL Orca did not start"; exit 1; }
grep -q "SPEECH: Using speech server factory" "$log" ||
  { echo "FAIL Orca did not take the silent speech server"; exit 1; }
# From the home folder, where Qt's print dialog offers to print to a file.
(cd "$HOME" && exec "$exe") >"$work/program.log" 2>&1 & app=$!
win=$(timeout $step_timeout xdotool search --sync --onlyvisible --pid $app 2>/dev/null | head -1)
main_title=$(xdotool getwindowname "$win" 2>/dev/null)
seen=0
speech=
said() {  # what Orca said since the last step ended, on one line, into $speech
  local now; now=$(wc -l <"$log")
  # A text of several lines goes to the log as it is, indented: one line here.
  speech+=$(sed -n "$((seen + 1)),${now}p" "$log" |
    perl -0777 -ne 'for (split /\n(?=[\d:.]+ - )/) {
      if (/^[\d:.]+ - SPEECH OUTPUT: \x27(.*)\x27 ?\{/s) { ($t = $1) =~ s/\s*\n\s*/ /g; print "$t " } }')
  seen=$now
}
# window_ready TITLE: a shown window of the program whose title starts with
# TITLE is the active window and has the keyboard focus, so keys go to it.
window_ready() {
  local active focus name
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$active" = "$focus" ] || return 1
  name=$(xdotool getwindowname "$active" 2>/dev/null) || return 1
  [[ $name == "$1"* ]] || return 1
  xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -qx "$active"
}
heard() {  # heard TEXT: whether Orca has said TEXT since the keys of this step
  said
  [[ "$speech" == *"$1"* ]]
}
# orca_got LINE TEXT: whether Orca's log has TEXT past its line LINE.
orca_got() { tail -n +"$(($1 + 1))" "$log" | grep -qF -- "$2"; }
clipboard_holds() { xclip -o -selection clipboard 2>/dev/null | grep -qF -- "$1"; }
file_holds() { [ -s "$1" ] && grep -qaF -- "$2" "$1"; }
# send_keys KEY...: sends each xdotool key ("type:TEXT" types TEXT).
send_keys() {
  local k from
  for k in "$@"; do
    case $k in
      type:*) xdotool type --delay 50 -- "${k#type:}";;
      # Alt is held until Orca has heard it, as a person's hand is slower
      # than xdotool: a letter sent at once after it is lost more often.
      alt+*)
        from=$(wc -l <"$log")
        xdotool keydown alt
        wait_until orca_got "$from" "PROCESS ATSPI_KEY_PRESSED_EVENT: 'Alt_L'" ||
          echo "note [$k] Orca never had Alt"
        xdotool key "${k#alt+}"
        xdotool keyup alt;;
      *) xdotool key "$k";;
    esac
  done
}
failed=0
while IFS=$'\t' read -r keys window expected; do
  expected=${expected//\\t/$'\t'}
  if [ "$keys" != start ] && [ "$keys" != - ]; then
    [ "$window" != - ] || window=$main_title
    if ! wait_until window_ready "$window"; then
      echo "FAIL [$keys] the window \"$window\" never had the focus; active:" \
        "$(xdotool getactivewindow getwindowname 2>&1 | tr '\n' ' ')"
      kill -0 "$wm" 2>/dev/null || echo "     openbox has exited"
      for w in $(xdotool search --pid "$app" 2>/dev/null); do
        echo "     window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" \
          "$(xwininfo -id "$w" 2>/dev/null | grep -o 'Map State: .*')" \
          "$(xprop -id "$w" WM_STATE 2>/dev/null | grep -o 'window state: .*')"
      done
      failed=1
      break
    fi
    # What is said from here on answers these keys.
    said
    speech=
    send_keys $keys
  fi
  if [[ $expected == orca43\|* ]]; then
    expected=${expected#orca43|}
    if [ "$orca_major" -gt 43 ]; then
      echo "note [$keys] Orca $orca_major does not say: $expected"
      continue
    fi
  fi
  case $expected in
    -) echo "sent [$keys]"; continue;;
    clipboard:*) check=(clipboard_holds "${expected#clipboard:}");;
    file:*) wanted=${expected#file:}; check=(file_holds "${wanted%%|*}" "${wanted#*|}");;
    *) check=(heard "$expected");;
  esac
  # Under load a letter sent with Alt is now and then lost before the program
  # has it: Orca, which hears every key the program has (Alt among them),
  # hears nothing of it, and the program does nothing for 30 s. A lone
  # Alt+letter whose answer has not come in 10 s is sent once more, and the
  # check says so; should the first come late after all, what it does twice
  # fails a later step.
  if [[ $keys == alt+Cyrillic_* && $keys != *" "* && ${check[0]} == heard ]] &&
    ! step_timeout=10 wait_until "${check[@]}"; then
    echo "note [$keys] lost, sent once more"
    send_keys "$keys"
  fi
  if wait_until "${check[@]}"; then
    echo "ok   [$keys] ${speech:-$expected}"
    # What came after it belongs to the next step of the same moment.
    [ "${check[0]}" != heard ] || speech=${speech#*"$expected"}
  else
    echo "FAIL [$keys] said: $speech"
    echo "     expected: $expected"
    failed=1
    speech=
  fi
done <"$work/steps"
exit $failed
INNER
timeout 900 dbus-run-session -- bash "$work/inner.sh" "$work" "$exe" "$(cd "$(dirname "$0")" && pwd)" \
  "$orca_major" 2>/dev/null
