#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real quendo in a private X server (see WithXvfb.sh) with real key presses and clicks:
# Ctrl+O with a typed path opens a file, a heading click sorts it, Ctrl+S saves it, F4 edits a
# name, Del deletes a row and Ctrl+Z brings it back, a filter typed after Ctrl+F narrows the list
# and Ctrl+P prints only the clients shown to a PDF file, the menu ends the program; a missing
# file on the command line gives the error box and status 1; the menu's CSV import adds a
# spreadsheet's Windows-1251 file through its preview, and Ctrl+S saves; F10 opens the menu bar
# and Esc closes it, F1 adds a client typed into the input dialog; the View menu sorts and the
# File menu exports from the keyboard.
# Then runs the lock-key tests, which need a real X server, and takes a screenshot at 200 %.
set -euo pipefail
quendo=$1 qdo=$2 shell_tests=$3
source "$(dirname "$0")/XvfbSteps.sh"

clients=$work/clients.qdo
"$qdo" add "$clients" 30 "Яковлев Я.Я." "Тверь" 300 20030303
"$qdo" add "$clients" 10 "Борисов Б.Б." "Омск" 100 20010101
"$qdo" add "$clients" 20 "Алексеев А.А." "Уфа" 200 20020202

opened() { [ "$(window_name)" = "clients.qdo - Список клиентов фирмы" ]; }
previewed() { xdotool search --name "^Просмотр импорта$" >/dev/null 2>&1; }

"$quendo" &
quendo_pid=$!
wait_for_name "Без имени - Список клиентов фирмы"
# No window manager here gives the window the focus; do what one would.
xdotool search --name "Список клиентов фирмы" windowfocus --sync
russian_keyboard

xdotool key ctrl+Cyrillic_shcha
enter_path "^Открыть" "$clients" opened
wait_for_name "clients.qdo - Список клиентов фирмы"

# The heading row lies below the menu and the toolbar; go down the column of "ФИО Клиента"
# until a click lands on its heading, which sorts the rows and so marks the document.
for y in $(seq 50 4 110); do
    xdotool mousemove 100 "$y" click 1
    sleep 0.2
    [ "$(window_name)" = "clients.qdo* - Список клиентов фирмы" ] && break
done
wait_for_name "clients.qdo* - Список клиентов фирмы"

xdotool key ctrl+Cyrillic_yeru
wait_for_name "clients.qdo - Список клиентов фирмы"
names=$("$qdo" list "$clients" | cut -f2 | tail -n +2 | tr '\n' ,)
[ "$names" = "Алексеев А.А.,Борисов Б.Б.,Яковлев Я.Я.," ] || fail "saved order: $names"

# "Вид", "Упорядочить по" and a column's number: the same sorts from the keyboard alone.
sort_by_keys() {
    xdotool key alt+Cyrillic_ve
    wait_for_menus 1
    xdotool key Cyrillic_u
    wait_for_menus 2
    xdotool key "$1"
    wait_for_name "clients.qdo* - Список клиентов фирмы"
    xdotool key ctrl+Cyrillic_yeru
    wait_for_name "clients.qdo - Список клиентов фирмы"
}
sort_by_keys 1
numbers=$("$qdo" list "$clients" | cut -f1 | tail -n +2 | tr '\n' ,)
[ "$numbers" = "10,20,30," ] || fail "sorted by number from the keyboard: $numbers"
sort_by_keys 2
names=$("$qdo" list "$clients" | cut -f2 | tail -n +2 | tr '\n' ,)
[ "$names" = "Алексеев А.А.,Борисов Б.Б.,Яковлев Я.Я.," ] || fail "sorted by name from the keyboard: $names"

# The first row lies just below the heading: a click there selects it, F4 edits it.
xdotool mousemove 100 $((y + 25)) click 1
sleep 0.3
xdotool key F4
wait_for_window "^Изменение информации о клиенте$"
xdotool search --name "^Изменение информации о клиенте$" windowfocus --sync
sleep 0.3
xdotool key Tab ctrl+Cyrillic_ef
xdotool type --delay 40 "Андреев Ан."
xdotool key Return
wait_for_name "clients.qdo* - Список клиентов фирмы"
xdotool search --name "Список клиентов фирмы" windowfocus --sync
# The next row down, deleted with Del and saved; then Ctrl+Z brings it back, saved again.
xdotool key Down Delete ctrl+Cyrillic_yeru
wait_for_name "clients.qdo - Список клиентов фирмы"
names=$("$qdo" list "$clients" | cut -f2 | tail -n +2 | tr '\n' ,)
[ "$names" = "Андреев Ан.,Яковлев Я.Я.," ] || fail "after edit and Del: $names"
xdotool key ctrl+Cyrillic_ya
wait_for_name "clients.qdo* - Список клиентов фирмы"
xdotool key ctrl+Cyrillic_yeru
wait_for_name "clients.qdo - Список клиентов фирмы"
expected=$work/expected.qdo
"$qdo" add "$expected" 20 "Андреев Ан." "Уфа" 200 20020202
"$qdo" add "$expected" 10 "Борисов Б.Б." "Омск" 100 20010101
"$qdo" add "$expected" 30 "Яковлев Я.Я." "Тверь" 300 20030303
cmp "$expected" "$clients" || fail "the file after Ctrl+Z is not the edited list"
# Cyrillic keys into the filter line, then the print dialog's own choice with no printer set up:
# a PDF file in the home folder.
xdotool key ctrl+Cyrillic_a
sleep 0.3
xdotool type --delay 50 "омск"
sleep 0.3
xdotool key ctrl+Cyrillic_ze
wait_for_window "^(Печать|Print)"
xdotool search --name "^(Печать|Print)" windowfocus --sync
sleep 0.5
xdotool key Return
pdf=$HOME/print.pdf
for _ in $(seq 100); do
    [ -s "$pdf" ] && break
    sleep 0.1
done
[ -s "$pdf" ] || fail "nothing printed to $pdf"
sleep 0.5
printed=$(pdftotext -layout "$pdf" -)
grep -q "Борисов Б.Б." <<<"$printed" || fail "the shown client is not printed: $printed"
grep -q "Отбор: «омск»" <<<"$printed" || fail "the page header does not name the filter: $printed"
! grep -q "Яковлев\|Андреев" <<<"$printed" || fail "hidden clients printed: $printed"
xdotool search --name "Список клиентов фирмы" windowfocus --sync
xdotool key Escape

# F10 opens "Файл": Down and Return run its first item, New.
xdotool key F10
wait_for_menus 1
xdotool key Down Return
wait_for_name "Без имени - Список клиентов фирмы"
# Esc closes the menu again, so F1 reaches the window and opens the input dialog.
xdotool search --name "Список клиентов фирмы" windowfocus --sync
xdotool key F10
wait_for_menus 1
xdotool key Escape
wait_for_menus 0
xdotool key F1
wait_for_window "^Ввод информации о клиенте фирмы\.\.\.$"
xdotool search --name "^Ввод информации о клиенте фирмы" windowfocus --sync
sleep 0.3
# One client typed field by field; Return adds it and the dialog waits for the next, Esc ends.
xdotool type --delay 40 "60"
for field in "Zhukov Z.Z." "Orel" "600" "20060606"; do
    xdotool key Tab
    xdotool type --delay 40 "$field"
done
xdotool key Return
sleep 0.3
xdotool key Escape
wait_for_name "Без имени* - Список клиентов фирмы"
xdotool search --name "Список клиентов фирмы" windowfocus --sync
added=$work/added.qdo
saved() { [ -s "$added" ]; }
xdotool key ctrl+Cyrillic_yeru
enter_path "^(Сохранить как|Save As)" "$added" saved
wait_for_name "added.qdo - Список клиентов фирмы"
[ "$("$qdo" list "$added" | tail -n +2)" = "$(printf '60\tZhukov Z.Z.\tOrel\t600\t20060606')" ] ||
    fail "the client added from the keyboard: $("$qdo" list "$added")"
xdotool search --name "Список клиентов фирмы" windowfocus --sync

quit_by_menu
grep -q "File[1-4]=$clients" "$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Quendo.conf" ||
    fail "the file is not in the recent list"

"$quendo" "$work/missing.qdo" &
quendo_pid=$!
wait_for_window "^Quendo$"
[ -z "$(window_name)" ] || fail "a main window came up for a missing file"
xdotool key Return
status=0
wait "$quendo_pid" || status=$?
quendo_pid=
[ "$status" -eq 1 ] || fail "a missing file ended with status $status, not 1"

# A Russian spreadsheet's plain CSV: Windows-1251, ";", a header row.
csv=$work/from-spreadsheet.csv
printf '%s\r\n' "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения договора" \
    "40;Григорьев Г.Г.;\"Пермь; Ленина 5\";400;20040404" "50;Дмитриев Д.Д.;Сочи;500;20050505" |
    iconv -f utf-8 -t cp1251 >"$csv"
list_clients() { "$qdo" list "$clients" | tail -n +2 | cut -f1-3 | tr '\t\n' '|,'; }
before=$(list_clients)
latin_keyboard
"$quendo" "$clients" &
quendo_pid=$!
wait_for_name "clients.qdo - Список клиентов фирмы"
xdotool search --name "Список клиентов фирмы" windowfocus --sync
russian_keyboard
# Файл, then Импорт из CSV, by their mnemonics.
menu_item Cyrillic_ef Cyrillic_i
enter_path "^Импорт из CSV$" "$csv" previewed
wait_for_window "^Просмотр импорта$"
xdotool search --name "^Просмотр импорта$" windowfocus --sync
sleep 0.5
# Enter is "Добавить".
xdotool key Return
wait_for_name "clients.qdo* - Список клиентов фирмы"
# The dialogs have gone; with no window manager the keyboard goes back by hand.
xdotool search --name "Список клиентов фирмы" windowfocus --sync
xdotool key ctrl+Cyrillic_yeru
wait_for_name "clients.qdo - Список клиентов фирмы"
# The file's clients, then the good rows in file order.
listed=$(list_clients)
[ "$listed" = "${before}40|Григорьев Г.Г.|Пермь; Ленина 5,50|Дмитриев Д.Д.|Сочи," ] ||
    fail "saved after the import: $listed (before it: $before)"
# Файл, then Экспорт в CSV, by their mnemonics; Return takes the dialog's choices.
exported=$work/exported.csv
written() { [ -s "$exported" ]; }
menu_item Cyrillic_ef Cyrillic_e
enter_path "^Экспорт в CSV$" "$exported" written
for _ in $(seq 50); do
    written && break
    sleep 0.1
done
head -1 "$exported" | grep -q "№ Клиента;ФИО Клиента;Почтовые реквизиты" ||
    fail "the export's header: $(head -1 "$exported")"
grep -q "^40;Григорьев Г.Г.;" "$exported" || fail "the export lacks an imported client"
xdotool search --name "Список клиентов фирмы" windowfocus --sync
quit_by_menu

QT_QPA_PLATFORM=xcb "$shell_tests" --gtest_filter='LockKeysOnX11.*'
# A screenshot at 200 %: the toolbar shows the pictures drawn for it, not the small ones enlarged.
scaled=$(QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$shell_tests" --gtest_filter='ScaledScreen.*' 2>&1) ||
    fail "at 200 %: $scaled"
grep -q '^\[  PASSED  \] 1 test' <<<"$scaled" || fail "the 200 % check did not run: $scaled"
echo "PASS"
