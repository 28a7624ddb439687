#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check passes on the program and catches a cycle, a widget header that reaches the
# document through another header, a view header that reaches a dialog, and a dialog that
# implements an interface of the records code.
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

mkdir -p "$fixture/views/dialogs" "$fixture/views/document" "$fixture/views/view"
printf '#pragma once\n' >"$fixture/views/view/List.h"
printf '#include "view/List.h"\n' >"$fixture/views/document/Doc.h"
printf '#include "document/Doc.h"\n' >"$fixture/views/dialogs/Entry.cpp"
expect 1 "view header in the dialogs: dialogs/Entry.cpp -> document/Doc.h -> view/List.h" \
    -- --shell "$fixture/views" --include-root "$fixture"

mkdir -p "$fixture/host/shell/dialogs" "$fixture/host/records"
cat >"$fixture/host/records/Commands.h" <<'EOF'
#pragma once
// Not an interface: nothing in it is pure virtual.
class Plain {
public:
    virtual ~Plain() = default;
};
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual void ShowMessage(const char* text) const = 0;
};
EOF
cat >"$fixture/host/shell/dialogs/Entry.h" <<'EOF'
#pragma once
#include "Commands.h"
class CEntryDialog final : public QDialog, public CommandHost {
};
class CPlainDialog : public QDialog, public Plain {};
EOF
host=(--shell "$fixture/host/shell" --records "$fixture/host/records"
    --include-root "$fixture/host/records")
expect 1 "dialog CEntryDialog implements CommandHost of records/" -- "${host[@]}"
if python3 "$check" "${host[@]}" 2>&1 | grep -q "CPlainDialog"; then
    echo "FAILED: a base with no pure virtual function was taken for an interface"
    status=1
fi

exit $status
