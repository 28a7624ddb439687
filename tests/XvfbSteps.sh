# SPDX-License-Identifier: GPL-3.0-or-later
# The waits and steps the real-X scripts share; sourced by them, after WithXvfb.sh has set up the
# server and the folders. Every wait is on something the program shows, and at most a minute, so
# that a hang cannot last.

# Qt's X11 platform brings libdbus, whose buffer outlives the process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp}
# The X server, the folders and the locale come from WithXvfb.sh.
work=${QUENDO_TEST_WORK:?run this through WithXvfb.sh}
# The program the script started last, ended with the script.
quendo_pid=
cleanup() { [ -z "$quendo_pid" ] || kill "$quendo_pid" 2>/dev/null || true; }
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# A Russian user's keyboard, the Latin layout second: xdotool finds every letter it types in the
# keyboard's map and never remaps a key, which a busy program may read after the mapping is undone
# (the key then comes lost). A shortcut goes as Ctrl and the Russian key in the Latin letter's
# place (Ctrl+S as Ctrl and "ы"), never through a switch of layouts, which a busy program may
# also read late. Set once the program runs: one that starts with it takes Ctrl and "ы" for
# Ctrl+Ы; before the next start, latin_keyboard.
russian_keyboard() { setxkbmap -layout ru,us; }
latin_keyboard() { setxkbmap -layout us; }
# Runs the command until it holds, for at most a minute; false if it never did.
wait_until() {
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

wait_for_window() {
    timeout 60 xdotool search --sync --name "$1" >/dev/null || fail "no window named '$1'"
}
window_name() {
    xdotool search --name "Список клиентов фирмы" getwindowname 2>/dev/null | head -1
}
named() { [ "$(window_name)" = "$1" ]; }
wait_for_name() {
    wait_until named "$1" || fail "window name is '$(window_name)', not '$1'"
}

# Types a path into the file dialog whose name matches $1 and presses Return until the check $3
# (a command) holds: the dialog's completer may pop up late and take the first Return for itself.
enter_path() {
    wait_for_window "$1"
    # Give the dialog the keyboard as a window manager would, once it has had a moment to set up.
    xdotool search --name "$1" windowfocus --sync
    sleep 0.5
    xdotool type --delay 20 "$2"
    for _ in 1 2 3 4 5; do
        xdotool key Return
        sleep 0.5
        "$3" && break
    done
}

# The first window whose name matches and that is on screen (a dialog is named before it is
# mapped, and an unmapped window cannot take the keyboard).
shown_window() {
    local id
    for id in $(xdotool search --name "$1" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id" && return 0
    done
    return 1
}
# Waits for the window on screen and gives it the keyboard, as a window manager would.
focus_window() {
    wait_until shown_window "$1" >/dev/null || fail "no window named '$1' on screen"
    xdotool windowfocus --sync "$(shown_window "$1")"
}
not_shown() { ! shown_window "$1" >/dev/null; }
wait_gone() {
    wait_until not_shown "$1" || fail "the window named '$1' stays on screen"
}
# Qt names its menus after the program, as it does its message boxes; a menu is the one of them
# that a window manager may not touch (xdotool does not look at such windows).
open_menus() {
    local id count=0
    for id in $(xwininfo -root -children | awk '/ "Quendo": \("quendo"/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Override Redirect State: yes" &&
            xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && count=$((count + 1))
    done
    echo "$count"
}
menus_open() { [ "$(open_menus)" = "$1" ]; }
wait_for_menus() {
    wait_until menus_open "$1" || fail "$(open_menus) menus open, not $1"
}
# A top menu by its Alt letter, then an item by its letter.
menu_item() {
    xdotool key "alt+$1"
    wait_for_menus 1
    xdotool key "$2"
    wait_for_menus 0
}
# "Файл", "Выход" by their letters: the program ends, and well.
quit_by_menu() {
    xdotool key alt+Cyrillic_ef
    wait_for_menus 1
    xdotool key Cyrillic_yeru
    local status=0
    wait "$quendo_pid" || status=$?
    quendo_pid=
    [ "$status" -eq 0 ] || fail "quendo ended with status $status"
}
