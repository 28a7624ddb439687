#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check passes on the program and catches a cycle and a widget header that reaches
# the document through another header.
set -uo pipefail
check=$1
shell=$2
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
status=0

expect() { # expect WANTED_EXIT PATTERN -- ARGUMENTS...
    local want=$1 pattern=$2
    shift 3
    local out rc
    out=$(python3 "$check" "$@" 2>&1)
    rc=$?
    if [ "$rc" -ne "$want" ] || ! grep -qF -- "$pattern" <<<"$out"; then
        echo "FAILED: $* gave $rc (wanted $want, with \"$pattern\"):"
        echo "$out"
        status=1
    fi
}

expect 0 "no include cycle" -- --shell "$shell"

mkdir -p "$fixture/cycle/a" "$fixture/cycle/b"
printf '#include "b/B.h"\n' >"$fixture/cycle/a/A.h"
printf '#include "a/A.h"\n' >"$fixture/cycle/a/A.cpp"
printf '#pragma once\n' >"$fixture/cycle/b/B.h"
printf '#include "a/A.h"\n' >"$fixture/cycle/b/B.cpp"
expect 1 "include cycle: a/A -> b/B -> a/A" -- --shell "$fixture/cycle" --include-root "$fixture"

mkdir -p "$fixture/widgets/document" "$fixture/widgets/view"
printf '#include "view/Helper.h"\n#include <QString>\n' >"$fixture/widgets/document/Doc.cpp"
printf '#include <QtWidgets/QLineEdit>\n' >"$fixture/widgets/view/Helper.h"
expect 1 "document/Doc.cpp -> view/Helper.h -> <QtWidgets/QLineEdit>" \
    -- --shell "$fixture/widgets" --include-root "$fixture"
printf '#include <QLineEdit>\n' >"$fixture/widgets/view/Helper.h"
expect 1 "document/Doc.cpp -> view/Helper.h -> <QLineEdit>" \
    -- --shell "$fixture/widgets" --include-root "$fixture"

exit $status
