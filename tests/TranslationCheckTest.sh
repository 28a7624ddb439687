#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The translation check passes a folder whose marked texts are all translated, and fails on each
# fault an English interface would show: a text missing from the .ts file, an unfinished or empty
# translation, lost placeholders, a missing plural form and a mark under another context.
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$scratch/good" "$scratch/bad"
cat >"$scratch/good/A.cpp" <<'CPP'
// QT_TRANSLATE_NOOP("x", "в комментарии")
const char* a = QT_TRANSLATE_NOOP("x", "Файл «%1» занят");
const char* b = QT_TRANSLATE_NOOP("x", "две "
                                       "строки\n");
const char q = '"';
const char* c = QT_TRANSLATE_N_NOOP("x", "%n клиент");
CPP
cat >"$scratch/bad/B.cpp" <<'CPP'
const char* d = QT_TRANSLATE_NOOP("x", "не переведено");
const char* e = QT_TRANSLATE_NOOP("x", "нет в файле");
const char* f = QT_TRANSLATE_NOOP("x", "потерян %1 и %2");
const char* g = QT_TRANSLATE_N_NOOP("x", "%n строка");
const char* h = QT_TRANSLATE_NOOP("y", "чужой контекст");
const char* i = QT_TRANSLATE_NOOP("x", "пустой");
CPP
cat >"$scratch/en.ts" <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>x</name>
    <message><source>Файл «%1» занят</source><translation>File "%1" is busy</translation></message>
    <message><source>две строки
</source><translation>two lines
</translation></message>
    <message numerus="yes"><source>%n клиент</source><translation>
        <numerusform>%n client</numerusform><numerusform>%n clients</numerusform></translation></message>
    <message><source>не переведено</source><translation type="unfinished"></translation></message>
    <message><source>потерян %1 и %2</source><translation>lost %1</translation></message>
    <message numerus="yes"><source>%n строка</source><translation>
        <numerusform>%n line</numerusform><numerusform></numerusform></translation></message>
    <message><source>пустой</source><translation></translation></message>
</context>
<context>
    <name>y</name>
    <message><source>чужой контекст</source><translation>another context</translation></message>
</context>
</TS>
TS

python3 "$check" "$scratch/en.ts" "$scratch/good=x" >"$scratch/out" || fail "good sources refused: $(cat "$scratch/out")"
if python3 "$check" "$scratch/en.ts" "$scratch/good=x" "$scratch/bad=x" >"$scratch/out"; then
    fail "the faults passed"
fi
for expected in "B.cpp:1: no finished translation" "B.cpp:2: not in" \
    "B.cpp:3: the translation's placeholders differ" "B.cpp:4: no finished translation" \
    "B.cpp:5: context y, not x" "B.cpp:6: no finished translation"; do
    grep -qF "$expected" "$scratch/out" || fail "not reported: $expected; got: $(cat "$scratch/out")"
done
[ "$(grep -c . "$scratch/out")" -eq 6 ] || fail "more than the six faults: $(cat "$scratch/out")"
echo "the check passes translated texts and reports each untranslated one"
