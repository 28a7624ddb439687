#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell's translation check finds a text added since the translations were updated, an
# unfinished translation, a missing form after a count, a translation that loses a placeholder and
# a Russian literal that never went through tr(), and passes a tree where every text is
# translated, the Russian forms of a count's text included.
set -euo pipefail
check=$1
lupdate=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir src
cat >src/Window.h <<'CPP'
#include <QObject>
class Window : public QObject {
    Q_OBJECT
};
CPP
cat >src/Window.cpp <<'CPP'
#include "Window.h"
// "Комментарий" is no text of the window's.
QString Window::Title() { return tr("Окно"); }
constexpr PluralText kRows = {"Window", {QT_TRANSLATE_N_NOOP("Window", "%n строка"), "%n строки",
                                         "%n строк"}};
QString Window::Key() { return "Ключ/%1"; } // a settings key: not translated
CPP
cat >en.ts <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Window</name>
    <message><source>Окно</source><translation>Window</translation></message>
    <message numerus="yes"><source>%n строка</source><translation>
        <numerusform>%n row</numerusform><numerusform>%n rows</numerusform></translation></message>
</context>
</TS>
TS
run() {
    python3 "$check" --lupdate "$lupdate" --sources src --ts en.ts --literals
}
run >out || fail "a translated tree failed: $(cat out)"
cp en.ts en.ts.done

# Each fault alone, then what the check must say of it.
while IFS='@' read -r fault expected; do
    cp en.ts.done en.ts
    cp src/Window.cpp Window.cpp.done
    eval "$fault"
    if run >out; then
        fail "passed with: $fault"
    fi
    grep -qF -- "$expected" out || fail "after '$fault' it said: $(cat out)"
    [ "$(wc -l <out)" -eq 1 ] || fail "after '$fault' it said more: $(cat out)"
    mv Window.cpp.done src/Window.cpp
done <<'CASES'
echo 'QString Window::Hint() { return tr("Подсказка"); }' >>src/Window.cpp@en.ts: Window: «Подсказка» has no translation
sed -i 's|<translation>Window</translation>|<translation type="unfinished">Window</translation>|' en.ts@en.ts: Window: «Окно» has no translation
sed -i 's|<numerusform>%n rows</numerusform>|<numerusform></numerusform>|' en.ts@en.ts: Window: «%n строка» has no translation
sed -i 's|<numerusform>%n rows</numerusform>|<numerusform>some rows</numerusform>|' en.ts@en.ts: Window: «%n строка» has other placeholders in its translation
echo 'const char* kForms[] = {"Форма", nullptr};' >>src/Window.cpp@src/Window.cpp:7: «Форма» is not marked for translation
echo 'QString Window::Name() { return QString("Имя"); }' >>src/Window.cpp@src/Window.cpp:7: «Имя» is not marked for translation
sed -i 's|tr("Окно")|QString("Окно")|' src/Window.cpp@src/Window.cpp:3: «Окно» is not marked for translation
CASES
