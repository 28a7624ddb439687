#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Through AT-SPI, as a screen reader does: the action on a menu item that opens a modal dialog
# answers at once, and the dialog then opens. Run in a session bus of its own inside WithXvfb.sh:
#
#   bash tests/WithXvfb.sh dbus-run-session -- bash tests/AtspiActionTest.sh QUENDO QDO
set -euo pipefail
quendo=$1 qdo=$2
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
work=${QUENDO_TEST_WORK:?run this through WithXvfb.sh}
pids=()
cleanup() { [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
clients=$work/clients.qdo
"$qdo" add "$clients" 1 "Иванов И.И." "Тула" 100 20010101
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$quendo" "$clients" &
pids+=($!)
timeout 60 xdotool search --sync --name "clients.qdo - Список клиентов фирмы" >/dev/null ||
    fail "no main window"

# Each item, the dialog it opens, and its answer within 2 seconds.
while IFS='|' read -r item dialog; do
    python3 "$here/atspi_action.py" Quendo "$item" 2 || fail "the action on $item"
    shown() { xdotool search --onlyvisible --name "$dialog" >/dev/null 2>&1; }
    timeout 30 xdotool search --sync --onlyvisible --name "$dialog" >/dev/null ||
        fail "$item opened no $dialog"
    # No window manager gives the dialog the keyboard; do what one would.
    xdotool search --onlyvisible --name "$dialog" windowfocus --sync
    xdotool key Escape
    for _ in $(seq 100); do
        shown || break
        sleep 0.1
    done
    ! shown || fail "Esc left $dialog open"
done <<'ITEMS'
Ввод информации о клиенте...|^Ввод информации о клиенте фирмы
О программе...|^О программе
Экспорт в CSV...|^Экспорт в CSV$
ITEMS
echo "PASS"
