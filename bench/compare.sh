#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times whole processes on generated clients: qdo against GNU sort and a durable cp (with all
# processors and with both sides pinned to the same two), SQLite, iconv and ripgrep, qdo's peak
# memory, and the growth from a quarter of the clients to all of them, then the filter's scan of
# the table and the file lock. Writes the figures, as ratios, to docs/performance.md: each of its
# sections between two marker comments ("<!-- compare.sh: NAME -->" and "<!-- compare.sh: end of
# NAME -->"), which it rewrites, leaving everything else in the file as people wrote it; a
# section the file does not have yet is added at its end.
#
#   bash bench/compare.sh [CLIENTS]        (default 1000000)
#
# QUENDO_BENCH_BUILD names the release build folder (default build-bench); RUNS the timed runs of
# each command (default 5).
set -Eeuo pipefail
# A step that fails stops the run before the notes are touched; say which.
trap 'echo "compare.sh: line $LINENO failed" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000000}
quarter=$((count / 4))
runs=${RUNS:-5}
build=${QUENDO_BENCH_BUILD:-$root/build-bench}
out_md="$root/docs/performance.md"

# The build's packages, then the comparison tools, which are needed here only.
source "$root/scripts/deps.sh"
quendo_install_missing hyperfine sqlite3 time ripgrep

[ -f "$build/build.ninja" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target qdo qdo-gen match_bench >/dev/null
qdo="$build/tools/qdo/qdo"
gen="$build/bench/qdo-gen"
match_bench="$build/bench/match_bench"
# The desktop program's figures, where the build has the desktop program.
desktop="$build/bench/desktop_bench"
cmake --build "$build" --target desktop_bench >/dev/null 2>&1 || desktop=

# The machine may be shared: its load before and after says how far to trust the figures.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" "$count" "$work/all.qdo" "$work/all.tsv"
"$gen" "$quarter" "$work/quarter.qdo" "$work/quarter.tsv"
file_bytes=$(stat -c %s "$work/all.qdo")
# The tab-separated clients in Windows-1251, as the table holds them: what iconv converts for the
# baseline of qdo list.
iconv -f utf-8 -t cp1251 "$work/all.tsv" >"$work/all.cp1251.tsv"

cat >"$work/sqlite.sql" <<EOF
CREATE TABLE clients(number INTEGER, name TEXT, postal TEXT, account INTEGER, date INTEGER);
.mode tabs
.import $work/all.tsv clients
.output $work/sqlite.out
SELECT * FROM clients ORDER BY name COLLATE NOCASE, rowid;
EOF

# The CSV the default export writes, for the import.
"$qdo" export "$work/all.qdo" "$work/all.csv"
cat >"$work/sqlite-import.sql" <<EOF
CREATE TABLE clients(number INTEGER, name TEXT, postal TEXT, account INTEGER, date INTEGER);
.mode csv
.separator ;
.import $work/all.csv clients
EOF

# Each measurement: a name and a command; hyperfine's median, in seconds, lands in $work/NAME.
measure() {
    local name=$1 command=$2
    cut -d' ' -f1 /proc/loadavg >"$work/$name.load"
    hyperfine --style basic --warmup 1 --runs "$runs" --command-name "$name" \
        --export-csv "$work/$name.csv" "$command" >&2
    awk -F, 'NR == 2 { print $4 }' "$work/$name.csv" >"$work/$name"
}
median() { cat "$work/$1"; }
# The machine's load average over the last minute when NAME's timing began.
load() { cat "$work/$1.load"; }
middle() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Commands compared with each other are timed in turn, a round at a time (every other round in
# the opposite order), after one round that is not timed, so that whatever else the machine does
# falls on all of them alike. Each one's median, in seconds, lands in $work/NAME as measure
# leaves it, and its times, round by round, in $work/NAME.times, for ratio.
#   measure_together NAME COMMAND NAME COMMAND ...
measure_together() {
    local names=() commands=() order=() i round start end
    while [ $# -gt 0 ]; do
        names+=("$1")
        commands+=("$2")
        shift 2
    done
    for i in "${!names[@]}"; do
        : >"$work/${names[i]}.times"
        cut -d' ' -f1 /proc/loadavg >"$work/${names[i]}.load"
        bash -c "${commands[i]}" >/dev/null || { echo "failed: ${commands[i]}" >&2; exit 1; }
    done
    for round in $(seq "$runs"); do
        order=("${!names[@]}")
        if [ $((round % 2)) -eq 0 ]; then
            order=($(printf '%s\n' "${order[@]}" | tac))
        fi
        for i in "${order[@]}"; do
            start=${EPOCHREALTIME//[!0-9]/}
            bash -c "${commands[i]}" >/dev/null || { echo "failed: ${commands[i]}" >&2; exit 1; }
            end=${EPOCHREALTIME//[!0-9]/}
            awk -v us=$((end - start)) 'BEGIN { printf "%.6f\n", us / 1e6 }' >>"$work/${names[i]}.times"
        done
    done
    for i in "${!names[@]}"; do
        middle <"$work/${names[i]}.times" >"$work/${names[i]}"
        echo "${names[i]}: $(awk -v s="$(median "${names[i]}")" 'BEGIN { printf "%.0f", s * 1000 }') ms" >&2
    done
}

# Each section of the document, written whole to $work/sections, then merged into it.
mkdir -p "$work/sections"
section() {
    # Without the blank lines a text ends in: the markers keep the sections apart.
    awk '{ line[NR] = $0 }
        END { n = NR; while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i] }' \
        >"$work/sections/$1.md"
    echo "$1" >>"$work/sections/order"
}
# Replaces each section between its markers in the document (creating the document when there is
# none) and adds the sections it lacks at its end; a section not written this run (the desktop
# program's, without a desktop build) stays as it was. A start marker without its end refuses
# the merge, so a hand edit that lost one never costs the text after it.
merge_sections() {
    local doc=$1
    mkdir -p "$(dirname "$doc")"
    [ -f "$doc" ] || printf '# Performance\n' >"$doc"
    awk -v dir="$work/sections" -v order="$(tr '\n' ' ' <"$work/sections/order")" '
        function emit(name, line, file) {
            file = dir "/" name ".md"
            print "<!-- compare.sh: " name " -->"
            while ((getline line < file) > 0) print line
            close(file)
            print "<!-- compare.sh: end of " name " -->"
            done[name] = 1
        }
        BEGIN { count = split(order, names, " "); for (i = 1; i <= count; i++) fresh[names[i]] = 1 }
        skipping {
            if ($0 == "<!-- compare.sh: end of " skipping " -->") skipping = ""
            next
        }
        /^<!-- compare\.sh: [a-z0-9_-]+ -->$/ {
            name = $3
            if (name in fresh && !(name in done)) { emit(name); skipping = name; next }
        }
        { print }
        END {
            if (skipping) { print "no end marker for section " skipping > "/dev/stderr"; exit 1 }
            for (i = 1; i <= count; i++) if (!(names[i] in done)) { print ""; emit(names[i]) }
        }' "$doc" >"$work/merged.md" || return 1
    cp "$work/merged.md" "$doc"
}

tab=$'\t'
sort_name="'$qdo' sort '$work/all.qdo' 1 -o '$work/out.qdo'"
gnu_one="env LC_ALL=C sort --parallel=1 -s -t '$tab' -k2,2f '$work/all.tsv' -o '$work/out.tsv'"
gnu_all="env LC_ALL=C sort -s -t '$tab' -k2,2f '$work/all.tsv' -o '$work/out.tsv'"
sort_number="'$qdo' sort '$work/all.qdo' 0 -o '$work/out.qdo'"
cp_sync="cp '$work/all.qdo' '$work/copy.qdo' && sync '$work/copy.qdo'"
measure_together qdo_sort_name "$sort_name" gnu_sort_one "$gnu_one" gnu_sort "$gnu_all"
# The same on two processors, both sides pinned to the same two: what a two-core machine sees.
measure_together two_qdo_sort_name "taskset -c 0,1 $sort_name" \
    two_gnu_sort_one "taskset -c 0,1 $gnu_one" two_gnu_sort "taskset -c 0,1 $gnu_all"
measure sqlite "sqlite3 :memory: < '$work/sqlite.sql'"
measure_together qdo_sort_number "$sort_number" cp "cp '$work/all.qdo' '$work/copy.qdo'" \
    cp_sync "$cp_sync"
measure_together two_qdo_sort_number "taskset -c 0,1 $sort_number" \
    two_cp_sync "taskset -c 0,1 sh -c \"$cp_sync\""
measure_together qdo_list "'$qdo' list '$work/all.qdo' >/dev/null" \
    iconv "iconv -f cp1251 -t utf-8 '$work/all.cp1251.tsv' >/dev/null"
measure_together two_qdo_list "taskset -c 0,1 '$qdo' list '$work/all.qdo' >/dev/null" \
    two_iconv "taskset -c 0,1 iconv -f cp1251 -t utf-8 '$work/all.cp1251.tsv' >/dev/null"
# The same clients found and written out, from the client file and from the UTF-8 text.
measure_together qdo_filter "'$qdo' filter '$work/all.qdo' иванов >'$work/filter.out'" \
    rg_filter "rg -i иванов '$work/all.tsv' >'$work/rg.out'"
tail -n +2 "$work/filter.out" | cmp -s - "$work/rg.out" || {
    echo "qdo filter and rg -i found different clients" >&2
    exit 1
}
filter_matches=$(wc -l <"$work/rg.out")
measure_together \
    qdo_import "rm -f '$work/imported.qdo' && '$qdo' import '$work/imported.qdo' '$work/all.csv' 2>/dev/null" \
    sqlite_import "rm -f '$work/imported.db' && sqlite3 '$work/imported.db' < '$work/sqlite-import.sql'"
# The export writes a file, so its baseline does too.
measure_together qdo_export "'$qdo' export '$work/all.qdo' '$work/exported.csv'" \
    iconv_file "iconv -f cp1251 -t utf-8 '$work/all.cp1251.tsv' >'$work/iconv.out'"
# Where qdo's time goes: a load with one scan (find of a number no client has), and the same
# file saved by the durable floor.
measure qdo_load "'$qdo' find '$work/all.qdo' -1 >/dev/null || true"
measure quarter_sort_name "'$qdo' sort '$work/quarter.qdo' 1 -o '$work/out.qdo'"
measure quarter_sort_number "'$qdo' sort '$work/quarter.qdo' 0 -o '$work/out.qdo'"
measure quarter_list "'$qdo' list '$work/quarter.qdo' >/dev/null"

# GNU time's maximum resident size, in kilobytes; the middle of three runs.
peak_kb() {
    for _ in 1 2 3; do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 2p
}
# Where the time of each whole qdo command goes, where perf is at hand: the symbols with the most
# samples, the kernel's included, across every thread (and a shell's children), into
# $work/profile.md, one block a command.
profile_of() { # what, then the command
    local what=$1
    shift
    perf record -q -o "$work/perf.data" "$@" >/dev/null 2>&1 || return 0
    {
        printf '%s:\n\n' "$what"
        # Each symbol without its templates' and functions' arguments: a lambda as the function
        # it is in.
        perf report -q -i "$work/perf.data" --no-children --sort sym 2>/dev/null | awk '
            NF && $1 ~ /%$/ && n++ < 8 {
                name = $0
                sub(/^ *[0-9.]+% +(\[[^]]*\] +)?/, "", name)
                sub(/^std::_Function_handler<[^(]*\([^)]*\), /, "", name)
                while (gsub(/\([^()]*\)/, "", name)) {}
                while (gsub(/<[^<>]*>/, "", name)) {}
                sub(/>::_M_invoke$/, "", name)
                sub(/^::/, "", name)
                printf "    %7s  %s\n", $1, name
            }'
        echo
    } >>"$work/profile.md"
}
if command -v perf >/dev/null; then
    profile_of "\`qdo sort FILE 1 -o OUT\`" "$qdo" sort "$work/all.qdo" 1 -o "$work/out.qdo"
    profile_of "the same on two processors" taskset -c 0,1 "$qdo" sort "$work/all.qdo" 1 \
        -o "$work/out.qdo"
    profile_of "\`qdo sort FILE 0 -o OUT\`" "$qdo" sort "$work/all.qdo" 0 -o "$work/out.qdo"
    profile_of "the same on two processors" taskset -c 0,1 "$qdo" sort "$work/all.qdo" 0 \
        -o "$work/out.qdo"
    profile_of "\`qdo list FILE\`" "$qdo" list "$work/all.qdo"
    profile_of "\`qdo import NEW.qdo FILE.csv\`" sh -c \
        "rm -f '$work/imported.qdo' && '$qdo' import '$work/imported.qdo' '$work/all.csv'"
    profile_of "\`qdo export FILE OUT.csv\`" "$qdo" export "$work/all.qdo" "$work/exported.csv"
fi
peak_name=$(peak_kb "$qdo" sort "$work/all.qdo" 1 -o "$work/out.qdo")
peak_number=$(peak_kb "$qdo" sort "$work/all.qdo" 0 -o "$work/out.qdo")
peak_import() {
    for _ in 1 2 3; do
        rm -f "$work/imported.qdo"
        /usr/bin/time -f %M "$qdo" import "$work/imported.qdo" "$work/all.csv" 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 2p
}
peak_import_kb=$(peak_import)

# desktop_bench prints "name value" lines; each file is run $runs times and the medians kept.
# A third argument runs it on those processors only (taskset), as a smaller machine would.
desktop_figures() {
    local file=$1 tag=$2 processors=${3:-}
    local pin=()
    [ -z "$processors" ] || pin=(taskset -c "$processors")
    for _ in $(seq "$runs"); do
        "${pin[@]}" "$desktop" "$file" >>"$work/desktop_$tag" 2>>"$work/desktop.log" || {
            cat "$work/desktop.log" >&2
            exit 1
        }
    done
}
desk() {
    awk -v key="$1" '$1 == key { print $2 }' "$work/desktop_$2" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
if [ -n "$desktop" ]; then
    desktop_figures "$work/all.qdo" all
    desktop_figures "$work/quarter.qdo" quarter
    desktop_figures "$work/all.qdo" two 0,1
fi

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
ms() { awk -v s="$(median "$1")" 'BEGIN { printf "%.0f", s * 1000 }'; }
# Of two commands timed together, the median of their rounds' ratios; otherwise of their medians.
ratio() {
    if [ -f "$work/$1.times" ] && [ -f "$work/$2.times" ]; then
        paste "$work/$1.times" "$work/$2.times" | awk '{ print $1 / $2 }' | middle |
            awk '{ printf "%.2f", $1 }'
    else
        awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'
    fi
}
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit ? "met" : "**not met**") }'; }
memory_ratio() { awk -v kb="$1" -v bytes="$file_bytes" 'BEGIN { printf "%.2f", kb * 1024 / bytes }'; }

r_gnu_one=$(ratio qdo_sort_name gnu_sort_one)
r_gnu=$(ratio qdo_sort_name gnu_sort)
r_two_gnu_one=$(ratio two_qdo_sort_name two_gnu_sort_one)
r_two_gnu=$(ratio two_qdo_sort_name two_gnu_sort)
r_sqlite=$(ratio qdo_sort_name sqlite)
r_cp=$(ratio qdo_sort_number cp)
r_cp_sync=$(ratio qdo_sort_number cp_sync)
r_two_cp_sync=$(ratio two_qdo_sort_number two_cp_sync)
r_two_iconv=$(ratio two_qdo_list two_iconv)
r_rg=$(ratio qdo_filter rg_filter)
r_iconv=$(ratio qdo_list iconv)
m_name=$(memory_ratio "$peak_name")
m_number=$(memory_ratio "$peak_number")
r_import=$(ratio qdo_import sqlite_import)
r_export=$(ratio qdo_export iconv_file)
m_import=$(memory_ratio "$peak_import_kb")
g_name=$(ratio qdo_sort_name quarter_sort_name)
g_number=$(ratio qdo_sort_number quarter_sort_number)
g_list=$(ratio qdo_list quarter_list)

section run <<EOF
One run of \`bench/compare.sh\` on $(date -u +%Y-%m-%d): $count generated clients, a client file of
$file_bytes bytes and the same clients as tab-separated UTF-8 text; $quarter clients for the growth.
Whole processes, files in the page cache: the commands of each ratio timed in turn, round by
round ($runs rounds after one warm-up, every other round in the opposite order; medians, and the
ratio the median of the rounds' ratios), the rest by hyperfine ($runs runs after one warm-up,
medians). Two processors means both sides pinned to the same two with \`taskset -c 0,1\`.

Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) threads, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),
Linux $(uname -r), $(df -T "$work" | awk 'NR == 2 { print $2 }') for the files.
Load average (1, 5, 15 minutes) $load_before at the start, $load_after at the end.
Tools: $(hyperfine --version), $(sort --version | head -1), SQLite $(sqlite3 --version | cut -d' ' -f1), $(rg --version 2>/dev/null | head -1).
EOF

section tools <<EOF
## Against the tools people would use instead

| what | median, ms | load average (1 min) as timed |
|---|---|---|
| \`qdo sort FILE 1 -o OUT\` (read, sort by full name, save) | $(ms qdo_sort_name) | $(load qdo_sort_name) |
| \`LC_ALL=C sort --parallel=1 -s -t TAB -k2,2f\` on the text, one thread | $(ms gnu_sort_one) | $(load gnu_sort_one) |
| \`LC_ALL=C sort -s -t TAB -k2,2f\` on the text, as many threads as it likes | $(ms gnu_sort) | $(load gnu_sort) |
| \`sqlite3\`: import the text, \`SELECT * ... ORDER BY name COLLATE NOCASE, rowid\` into a file | $(ms sqlite) | $(load sqlite) |
| \`qdo sort FILE 0 -o OUT\` (read, sort by number, save) | $(ms qdo_sort_number) | $(load qdo_sort_number) |
| \`cp FILE OUT\` | $(ms cp) | $(load cp) |
| \`cp FILE OUT && sync OUT\` (the copy on disk, as every qdo save is) | $(ms cp_sync) | $(load cp_sync) |
| \`qdo list FILE\` | $(ms qdo_list) | $(load qdo_list) |
| \`iconv -f cp1251 -t utf-8\` of the tab-separated clients in Windows-1251 | $(ms iconv) | $(load iconv) |
| \`qdo filter FILE иванов > OUT\` ($filter_matches clients) | $(ms qdo_filter) | $(load qdo_filter) |
| \`rg -i иванов\` on the text \`> OUT\`, the same clients | $(ms rg_filter) | $(load rg_filter) |
| on two processors (\`taskset -c 0,1\`): \`qdo sort FILE 1 -o OUT\` | $(ms two_qdo_sort_name) | $(load two_qdo_sort_name) |
| on two processors: GNU sort, one thread | $(ms two_gnu_sort_one) | $(load two_gnu_sort_one) |
| on two processors: GNU sort, its own threads | $(ms two_gnu_sort) | $(load two_gnu_sort) |
| on two processors: \`qdo sort FILE 0 -o OUT\` | $(ms two_qdo_sort_number) | $(load two_qdo_sort_number) |
| on two processors: \`cp FILE OUT && sync OUT\` | $(ms two_cp_sync) | $(load two_cp_sync) |
| on two processors: \`qdo list FILE\` | $(ms two_qdo_list) | $(load two_qdo_list) |
| on two processors: iconv | $(ms two_iconv) | $(load two_iconv) |

| ratio | figure | target | |
|---|---|---|---|
| qdo sort by name / GNU sort, its own threads | $r_gnu | at most 0.35 | $(verdict "$r_gnu" 0.35) |
| qdo sort by name / GNU sort, one thread | $r_gnu_one | at most 0.2 | $(verdict "$r_gnu_one" 0.2) |
| the same on two processors: / GNU sort, its own threads | $r_two_gnu | at most 0.45 | $(verdict "$r_two_gnu" 0.45) |
| the same on two processors: / GNU sort, one thread | $r_two_gnu_one | (for comparison) | |
| qdo sort by number / cp and sync | $r_cp_sync | at most 1.25 | $(verdict "$r_cp_sync" 1.25) |
| the same on two processors | $r_two_cp_sync | at most 1.4 | $(verdict "$r_two_cp_sync" 1.4) |
| qdo list / iconv | $r_iconv | at most 0.5 | $(verdict "$r_iconv" 0.5) |
| the same on two processors | $r_two_iconv | (for comparison) | |
| qdo filter / rg -i | $r_rg | at most 1.0 | $(verdict "$r_rg" 1.0) |
| qdo sort by name / sqlite3 | $r_sqlite | (for comparison) | |
| qdo sort by number / cp | $r_cp | (for comparison) | |

Every qdo save is flushed to disk before it replaces the old file. Flushing a copy of the file
here (\`cp && sync\` less \`cp\`) takes $(awk -v a="$(median cp_sync)" -v b="$(median cp)" 'BEGIN { printf "%.0f ms, %.2f", (a - b) * 1000, (a - b) / b }') times a plain copy.
EOF

section csv <<EOF
## CSV import and export

| what | median, ms | load average (1 min) as timed |
|---|---|---|
| \`qdo import NEW.qdo FILE.csv\` (UTF-8 with a mark, ";", a header; read, check, save) | $(ms qdo_import) | $(load qdo_import) |
| \`sqlite3 NEW.db\` with \`.import\` of the same CSV | $(ms sqlite_import) | $(load sqlite_import) |
| \`qdo export FILE OUT.csv\` (UTF-8 with a mark, ";", a header, saved atomically) | $(ms qdo_export) | $(load qdo_export) |
| \`iconv -f cp1251 -t utf-8\` of the same clients as tab-separated text \`> OUT\` | $(ms iconv_file) | $(load iconv_file) |

| ratio | figure | target | |
|---|---|---|---|
| qdo import / sqlite3 .import | $r_import | at most 0.35 | $(verdict "$r_import" 0.35) |
| qdo export / iconv | $r_export | at most 0.5 | $(verdict "$r_export" 0.5) |

Of qdo's time, loading the file into a table and scanning it once (\`qdo find FILE -1\`, a number
no client has) takes $(ms qdo_load) ms. \`qdo sort\`, \`qdo list\` and \`qdo export\` of a format-1 file
build no table: they work on the file's records as read, so the floor of \`qdo sort FILE 0\` is the
$(ms cp_sync) ms of \`cp && sync\`.

EOF
if [ -s "$work/profile.md" ]; then
    {
        echo "\`perf record\` of whole qdo commands, the symbols with the most samples (all threads):"
        echo
        cat "$work/profile.md"
    } | section profile
fi
section memory <<EOF
## Peak memory (GNU time, maximum resident size)

| what | KiB | / file size | target | |
|---|---|---|---|---|
| \`qdo sort FILE 1 -o OUT\` | $peak_name | $m_name | at most 1.1 | $(verdict "$m_name" 1.1) |
| \`qdo sort FILE 0 -o OUT\` | $peak_number | $m_number | at most 1.1 | $(verdict "$m_number" 1.1) |
| \`qdo import NEW.qdo FILE.csv\` (against the file it makes) | $peak_import_kb | $m_import | at most 2.5 | $(verdict "$m_import" 2.5) |
EOF

section growth <<EOF
## Growth from $quarter to $count clients

| what | $quarter, ms | $count, ms | growth | target | |
|---|---|---|---|---|---|
| \`qdo sort FILE 1 -o OUT\` | $(ms quarter_sort_name) | $(ms qdo_sort_name) | $g_name | at most 4.6 | $(verdict "$g_name" 4.6) |
| \`qdo sort FILE 0 -o OUT\` | $(ms quarter_sort_number) | $(ms qdo_sort_number) | $g_number | at most 4.6 | $(verdict "$g_number" 4.6) |
| \`qdo list FILE\` | $(ms quarter_list) | $(ms qdo_list) | $g_list | at most 4.2 | $(verdict "$g_list" 4.2) |

EOF

if [ -n "$desktop" ]; then
    d_row() { # name, what, target in ms
        local all quarter growth
        all=$(desk "$1" all)
        quarter=$(desk "$1" quarter)
        growth=$(awk -v a="$all" -v q="$quarter" 'BEGIN { printf "%.2f", a / q }')
        echo "| $2 | $all | at most $3 | $(verdict "$all" "$3") | $quarter | $growth | $(verdict "$growth" 4.5) |"
    }
    d_peak=$(desk peak_after_sort_undone_kib all)
    d_memory=$(memory_ratio "$d_peak")
    section desktop <<EOF
## The desktop program

\`desktop_bench\` ($runs runs, medians) drives the program itself on Qt's offscreen platform: it
opens the file through the document, shows the print preview until its first page is painted
(of $(desk print_preview_pages all) pages), clicks the name heading, scrolls a page at a time, and adds,
finds and deletes a client through the client commands, edits one, deletes 1 and 1 000 selected
rows and undoes and redoes each of these steps, each until the view has painted the result;
then it types a filter into the filter line with key events ("и", then "в", "а", "н",
Esc, ",", which every client holds, and a paste of 10 000 characters), each until the list is
painted; then it saves the list under the file lock as Save As does; then it exports every
client to CSV, imports that file until the preview is painted, and adds the rows until the list
is painted, with the real preview and progress box.

| what | $count, ms | target | | $quarter, ms | growth (at most 4.5) | |
|---|---|---|---|---|---|---|
$(d_row open_until_painted_ms "open the file until the first rows are painted" 80)
$(d_row print_preview_first_page_until_painted_ms "print preview until its first page is painted" 1000)
$(d_row name_click_until_painted_ms "click the name heading until the sorted rows are painted" 100)
$(d_row page_scroll_until_painted_ms "scroll a page until it is painted" 5)
$(d_row add_until_painted_ms "add a client until it is painted" 15)
$(d_row search_until_painted_ms "find a client until the selection is painted" 20)
$(d_row delete_until_painted_ms "delete a client until the list is painted" 15)
$(d_row edit_until_painted_ms "edit a client until it is painted" 15)
$(d_row undo_edit_until_painted_ms "undo the edit" 15)
$(d_row redo_edit_until_painted_ms "redo the edit" 15)
$(d_row delete_1_selected_until_painted_ms "delete 1 selected row" 15)
$(d_row undo_delete_1_selected_until_painted_ms "undo it" 15)
$(d_row redo_delete_1_selected_until_painted_ms "redo it" 15)
$(d_row delete_1000_selected_until_painted_ms "delete 1 000 selected rows" 15)
$(d_row undo_delete_1000_selected_until_painted_ms "undo it" 15)
$(d_row redo_delete_1000_selected_until_painted_ms "redo it" 15)
| undo the name sort (target: at most the sort) | $(desk undo_name_sort_until_painted_ms all) | at most $(desk name_click_until_painted_ms all) | $(verdict "$(desk undo_name_sort_until_painted_ms all)" "$(desk name_click_until_painted_ms all)") | $(desk undo_name_sort_until_painted_ms quarter) | | |
$(d_row filter_first_letter_until_painted_ms "filter: the first letter until painted" 15)
$(d_row filter_further_letter_until_painted_ms "filter: each further letter (median of 15)" 15)
$(d_row filter_escape_until_painted_ms "filter: Esc back to every client" 15)
$(d_row filter_every_client_until_painted_ms "filter: a text that every client holds" 15)
| filter: a 10 000-character paste (no target; stays responsive) | $(desk filter_long_paste_until_painted_ms all) | | | $(desk filter_long_paste_until_painted_ms quarter) | | |
$(d_row save_ms "save the list to a new file (locked, synced to disk)" 1500)
$(d_row csv_export_ms "export every client to CSV (UTF-8 with a mark, \";\", a header)" 2000)
$(d_row csv_preview_until_painted_ms "import that CSV until its preview is painted" 1000)
$(d_row csv_import_until_painted_ms "add the previewed rows until the list is painted" 2000)

On two processors (\`taskset -c 0,1\` for the benchmark process, $runs runs, medians):

| what | $count, ms | target | |
|---|---|---|---|
| open the file until the first rows are painted | $(desk open_until_painted_ms two) | at most 150 | $(verdict "$(desk open_until_painted_ms two)" 150) |
| click the name heading until the sorted rows are painted | $(desk name_click_until_painted_ms two) | at most 200 | $(verdict "$(desk name_click_until_painted_ms two)" 200) |

| peak memory with the file open, sorted by name once and the sort undone | KiB | / file size | target | |
|---|---|---|---|---|
| the desktop program | $d_peak | $d_memory | at most 2.5 | $(verdict "$d_memory" 2.5) |

The filter's first letter adds $(desk filter_added_bytes_per_client all) bytes of resident memory
per client (target: at most 8, $(verdict "$(desk filter_added_bytes_per_client all)" 8)). The undo
history of one name sort of $count clients holds $(desk sort_history_kib all) KiB (target: at most
8192, $(verdict "$(desk sort_history_kib all)" 8192)).

EOF
fi

# match_bench's medians, in ms: benchmark, threads (0: the scan's own choice), sorted (0 or 1).
# Its console lines, since the CSV form wants every benchmark to have the same counters.
"$match_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_color=false 2>/dev/null >"$work/match.txt"
scan() {
    awk -v key="$1/threads:$2/sorted:$3/real_time_median" \
        '$1 == key && $3 == "ms" { printf "%.1f", $2 }' "$work/match.txt"
}
s_row() { # benchmark, what, target in ms for 2 threads on the sorted table
    local cells="" threads sorted
    for sorted in 0 1; do
        for threads in 1 2 0; do
            cells+=" $(scan "$1" "$threads" "$sorted") |"
        done
    done
    echo "| $2 |$cells at most $3 | $(verdict "$(scan "$1" 2 1)" "$3") |"
}
section scan <<EOF
## The filter's scan of the table

\`match_bench\` ($runs repetitions, medians, ms) times the records core's scan of 1 000 000
generated clients for the list's filter, with 1 thread, 2 threads and as many as the scan picks
itself (at most 8; here $(nproc) threads), on the table as generated and after a sort by name,
when the rows' texts lie scattered in memory. The target, the scan's share of the desktop
program's figure, is for 2 threads on the sorted table.

| what | as generated, 1 thread | 2 | own | sorted by name, 1 thread | 2 | own | target | |
|---|---|---|---|---|---|---|---|---|
$(s_row BM_FirstLetter "the first letter, \"и\", over every client (9 in 10 match)" 25)
$(s_row BM_FurtherLetter "a further letter, \"ив\", over the rows \"и\" left (1 in 12 match)" 10)
$(s_row BM_EveryClient "a text every client holds, \",\"" 25)

EOF

# The client file lock: what taking it costs a command, and forty adds racing on one file of a
# thousand clients against forty times one add.
cmake --build "$build" --target lock_bench >/dev/null
lock_us() {
    "$build/bench/lock_bench" --benchmark_filter="/$1\$" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_median/ { printf "%.1f", $3 / 1000 }'
}
"$gen" 1000 "$work/thousand.qdo" "$work/thousand.tsv"
cat >"$work/forty.sh" <<EOF
for i in \$(seq 40); do '$qdo' add '$work/race.qdo' \$i a b 1 2 & done
wait
EOF
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$work/adds.csv" \
    --prepare "cp '$work/thousand.qdo' '$work/race.qdo'" \
    --command-name one_add "'$qdo' add '$work/race.qdo' 1 a b 1 2" \
    --command-name forty_adds "bash '$work/forty.sh'" >&2
for name in one_add forty_adds; do
    awk -F, -v name="$name" '$1 == name { print $4 }' "$work/adds.csv" >"$work/$name"
done
forty_limit=$(awk -v one="$(median one_add)" 'BEGIN { printf "%.0f", (40 * one + 1) * 1000 }')
# A lock_bench that stops (it aborts when a lock it takes at once is refused) is reported, not
# allowed to lose the whole run.
lock_shared=$(lock_us Shared) || lock_shared="stopped"
lock_exclusive=$(lock_us Exclusive) || lock_exclusive="stopped"
section lock <<EOF
## The client file lock

| what | figure | target | |
|---|---|---|---|
| take and drop the shared lock of a small file, µs (\`lock_bench\`, median of 5) | $lock_shared | at most 1000 | $(verdict "$lock_shared" 1000) |
| take and drop the exclusive lock, µs | $lock_exclusive | at most 1000 | $(verdict "$lock_exclusive" 1000) |
| one \`qdo add\` on 1000 clients, ms | $(ms one_add) | | |
| 40 \`qdo add\` started together on 1000 clients, all landing, ms | $(ms forty_adds) | at most $forty_limit | $(verdict "$(ms forty_adds)" "$forty_limit") |

EOF

# The second file format: its figures come from a script of their own.
bash "$root/bench/format2.sh" "$build" "$count" "$work" | section format2
merge_sections "$out_md"
echo "Wrote $out_md" >&2
