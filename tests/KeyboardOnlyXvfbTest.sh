#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real quendo in a private X server (see WithXvfb.sh), driven by key presses alone, never the
# mouse: Enter and F4 edit a row through the fields' Alt letters, the filter narrows the list for
# a delete and Esc takes it away again, undo and redo, an import through the menu, its file
# dialog and preview, the duplicates window skips a group and merges the next, the print preview
# and About come up and go, Save As writes a copy and the menu ends the program. Each step is
# saved and read back from the file with qdo.
set -euo pipefail
quendo=$1 qdo=$2
source "$(dirname "$0")/XvfbSteps.sh"

main="Список клиентов фирмы"
clients=$work/clients.qdo
"$qdo" add "$clients" 30 "Яковлев Я.Я." "Тверь" 300 20030303
"$qdo" add "$clients" 10 "Борисов Б.Б." "Омск" 100 20010101
"$qdo" add "$clients" 20 "Алексеев А.А." "Уфа" 200 20020202
"$qdo" add "$clients" 40 "Борисов Б.Б." "Омск, Мира 1" 100 20010101
"$qdo" add "$clients" 50 "Григорьев Г.Г." "Пермь" 500 20050505

# "number|name|postal|account|date," for each client of the file.
listed() { "$qdo" list "$1" | tail -n +2 | tr '\t\n' '|,'; }
# The step just taken marked the list; Ctrl+S saves it and the file holds $1.
saved_as() {
    wait_for_name "clients.qdo* - $main"
    xdotool key ctrl+Cyrillic_yeru
    wait_for_name "clients.qdo - $main"
    [ "$(listed "$clients")" = "$1" ] || fail "$2: $(listed "$clients")"
}
# Back to the list once a dialog has gone: with no window manager nobody hands the keyboard back.
back_to_list() {
    wait_gone "$1"
    focus_window "$main"
}

"$quendo" "$clients" &
quendo_pid=$!
wait_for_name "clients.qdo - $main"
focus_window "$main"
russian_keyboard

# Home takes the first row, Enter edits it; Alt+Ф goes to the name, whose text it selects.
edit="^Изменение информации о клиенте$"
xdotool key Home Return
focus_window "$edit"
xdotool key alt+Cyrillic_ef
xdotool type --delay 20 "Яковлева Я.Я."
xdotool key Return
back_to_list "$edit"
saved_as "30|Яковлева Я.Я.|Тверь|300|20030303,10|Борисов Б.Б.|Омск|100|20010101,\
20|Алексеев А.А.|Уфа|200|20020202,40|Борисов Б.Б.|Омск, Мира 1|100|20010101,\
50|Григорьев Г.Г.|Пермь|500|20050505," "after Enter on the first row"

# End and F4: the last row; Alt+Р is the account.
xdotool key End F4
focus_window "$edit"
xdotool key alt+Cyrillic_er
xdotool type --delay 20 "555"
xdotool key Return
back_to_list "$edit"
all="30|Яковлева Я.Я.|Тверь|300|20030303,10|Борисов Б.Б.|Омск|100|20010101,\
20|Алексеев А.А.|Уфа|200|20020202,40|Борисов Б.Б.|Омск, Мира 1|100|20010101,\
50|Григорьев Г.Г.|Пермь|555|20050505,"
saved_as "$all" "after F4 on the last row"

# Ctrl+F ("а") and a word: Down goes on to the one client shown, Ctrl+A and Del delete only it.
without_ufa="30|Яковлева Я.Я.|Тверь|300|20030303,10|Борисов Б.Б.|Омск|100|20010101,\
40|Борисов Б.Б.|Омск, Мира 1|100|20010101,50|Григорьев Г.Г.|Пермь|555|20050505,"
xdotool key ctrl+Cyrillic_a
xdotool type --delay 20 "уфа"
xdotool key Down ctrl+Cyrillic_ef Delete
saved_as "$without_ufa" "after a delete under the filter"
# Ctrl+Z brings the client back to its place, Ctrl+Y deletes it again.
xdotool key ctrl+Cyrillic_ya
saved_as "$all" "after Ctrl+Z"
xdotool key ctrl+Cyrillic_en
saved_as "$without_ufa" "after Ctrl+Y"
# Ctrl+F selects the word, Backspace clears it: every client is shown, and End is the last.
xdotool key ctrl+Cyrillic_a BackSpace Down End Delete
saved_as "30|Яковлева Я.Я.|Тверь|300|20030303,10|Борисов Б.Б.|Омск|100|20010101,\
40|Борисов Б.Б.|Омск, Мира 1|100|20010101," "after a delete with the filter cleared"
# Esc in the filter line clears it and hands the keys to the list: Home is the first client
# of all, not the first one "омск" showed.
xdotool key ctrl+Cyrillic_a
xdotool type --delay 20 "омск"
xdotool key Escape Home Delete
saved_as "10|Борисов Б.Б.|Омск|100|20010101,40|Борисов Б.Б.|Омск, Мира 1|100|20010101," \
    "after a delete once Esc took the filter away"

# "Файл", "Импорт из CSV...": the path typed into the file dialog, Enter adds in the preview.
csv=$work/more.csv
printf '%s\r\n' "№ Клиента;ФИО Клиента;Почтовые реквизиты;Расчётный счёт;Дата заключения договора" \
    "60;Дмитриев Д.Д.;Сочи;600;20060606" "70;Дмитриев Д.Д.;Сочи;600;20070707" >"$csv"
previewed() { shown_window "^Просмотр импорта$" >/dev/null; }
menu_item Cyrillic_ef Cyrillic_i
enter_path "^Импорт из CSV$" "$csv" previewed
focus_window "^Просмотр импорта$"
xdotool key Return
back_to_list "^Просмотр импорта$"
imported="10|Борисов Б.Б.|Омск|100|20010101,40|Борисов Б.Б.|Омск, Мира 1|100|20010101,\
60|Дмитриев Д.Д.|Сочи|600|20060606,70|Дмитриев Д.Д.|Сочи|600|20070707,"
saved_as "$imported" "after the import"

# "Редактирование", "Найти двойников...": two groups of the same name. From the lane, Tab
# passes the rows, the five values and "Объединить" to "Пропустить"; Space shows the second
# group; Shift+Tab twice is its date, Down its other date, Enter merges, Esc closes.
duplicates="^Двойники$"
menu_item Cyrillic_er Cyrillic_en
focus_window "$duplicates"
xdotool key --delay 20 Tab Tab Tab Tab Tab Tab Tab Tab space shift+Tab shift+Tab Down Return Escape
back_to_list "$duplicates"
merged="10|Борисов Б.Б.|Омск|100|20010101,40|Борисов Б.Б.|Омск, Мира 1|100|20010101,\
60|Дмитриев Д.Д.|Сочи|600|20070707,"

# The print preview and About come up from the menus and go with Esc.
menu_item Cyrillic_ef Cyrillic_er
focus_window "^Предварительный просмотр$"
xdotool key Escape
back_to_list "^Предварительный просмотр$"
menu_item Cyrillic_pe Cyrillic_o
focus_window "^О программе\.\.\.$"
xdotool key Escape
back_to_list "^О программе\.\.\.$"

# "Файл", "Сохранить как...": the merged list goes to a new file, the old one stays as saved.
copy=$work/copy.qdo
copied() { [ -s "$copy" ]; }
menu_item Cyrillic_ef Cyrillic_ka
enter_path "^Сохранить как$" "$copy" copied
wait_for_name "copy.qdo - $main"
[ "$(listed "$copy")" = "$merged" ] || fail "the copy after the merge: $(listed "$copy")"
[ "$(listed "$clients")" = "$imported" ] || fail "Save As changed the old file"

focus_window "$main"
quit_by_menu
echo "PASS"
